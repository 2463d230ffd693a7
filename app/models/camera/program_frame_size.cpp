/*
 * Maps each program aspect to its frame size in pixels; landscape, and any value the switch does
 * not list, give 1280x720.
 */
#include "models/camera/program_frame_size.h"

namespace vlm::app {

QSize programFrameSize(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::portrait9x16:
        return {720, 1280};
    case ProgramAspect::square1x1:
        return {720, 720};
    case ProgramAspect::landscape16x9:
        break;
    }
    return {1280, 720};
}

}  // namespace vlm::app
