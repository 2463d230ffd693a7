#include "popup_placement.h"

#include <algorithm>

namespace vlm::app {

namespace {

// The start of a span of `length` inside [low, high): `wanted` when it fits, else the
// nearest start that does, else `low`.
int fitInto(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length));
}

}  // namespace

QPoint popupPosition(const QSize& menu, const QRect& anchor, const QRect& window, const QRect& screen)
{
    const QRect visibleWindow = window.intersected(screen);
    const QRect bounds = visibleWindow.isEmpty() ? screen : visibleWindow;
    const int boundsRight = bounds.x() + bounds.width();
    const int boundsBottom = bounds.y() + bounds.height();

    int x = anchor.x();
    if (x + menu.width() > boundsRight)
        x = anchor.x() + anchor.width() - menu.width();
    x = fitInto(x, menu.width(), bounds.x(), boundsRight);

    int y = anchor.y() + anchor.height();
    const int above = anchor.y() - menu.height();
    if (y + menu.height() > boundsBottom && above >= bounds.y())
        y = above;
    y = fitInto(y, menu.height(), bounds.y(), boundsBottom);

    // A menu larger than the window still stays on its screen.
    return {fitInto(x, menu.width(), screen.x(), screen.x() + screen.width()),
            fitInto(y, menu.height(), screen.y(), screen.y() + screen.height())};
}

}  // namespace vlm::app
