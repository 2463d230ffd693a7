/*
 * Exported C entry that opens the studio and releases ownership to the caller.
 */
#include "studio.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QObject* velmorant_studio_open(const vlm::StudioStart* start, QString* error)
{
    return vlm::Studio::open(*start, error).release();
}
