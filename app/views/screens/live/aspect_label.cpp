/*
 * Maps each program aspect to its ratio text. Landscape and any value outside the enum fall
 * through to 16:9.
 */
#include "views/screens/live/aspect_label.h"

namespace vlm::app {

QString aspectLabel(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::portrait9x16:
        return QStringLiteral("9:16");
    case ProgramAspect::square1x1:
        return QStringLiteral("1:1");
    case ProgramAspect::landscape16x9:
        break;
    }
    return QStringLiteral("16:9");
}

}  // namespace vlm::app
