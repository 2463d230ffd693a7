#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vlm::app {

// Where a menu of `menu` size opens for `anchor`, all in global coordinates: under the anchor
// and starting at its left edge when that fits inside the window; else ending at the anchor's
// right edge, or above it; always inside the visible part of the window where the menu fits
// there, and always inside `screen` (the available area of the window's screen).
QPoint popupPosition(const QSize& menu, const QRect& anchor, const QRect& window, const QRect& screen);

}  // namespace vlm::app
