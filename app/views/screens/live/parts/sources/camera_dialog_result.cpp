/*
 * Parses a frame rate, ignoring surrounding spaces; any non-integer text gives 30.
 */
#include "views/screens/live/parts/sources/camera_dialog_result.h"

namespace vlm::app {

int fpsFromText(const QString& text)
{
    bool isNumber = false;
    const int fps = text.trimmed().toInt(&isNumber);
    return isNumber ? fps : 30;
}

}  // namespace vlm::app
