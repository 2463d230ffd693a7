/*
 * Holds the single process-wide relay, created on first use.
 */
#include "services/mjpeg/mjpeg_stream_refusals.h"

namespace vlm::app {

MjpegStreamRefusals& MjpegStreamRefusals::instance()
{
    static MjpegStreamRefusals refusals;
    return refusals;
}

}  // namespace vlm::app
