#pragma once

#include "models/camera/camera_enums.h"

#include <QString>

namespace vlm::app {

// The English or the Thai text, as the active language asks.
QString fxText(const char* english, const char* thai);

// The value labels of the program graphics, in the active language.
QString transitionLabel(ProgramTransition transition);
QString filterLabel(ProgramFilter filter);
// The slate's name in the active language.
QString fxSlateLabel(ProgramSlate slate);

// The next corner in reading order (top left, top right, bottom left, bottom right), wrapping.
OverlayCorner nextCorner(OverlayCorner corner);
// "TL", "TR", "BL" or "BR", the same in both languages.
QString cornerCode(OverlayCorner corner);

}  // namespace vlm::app
