/*
 * Computes the tour card's width and position from the window size, the spotlight rectangle and
 * the insets alone, without touching any widget.
 */
#include "coach_caption.h"

#include <algorithm>

namespace vlm::app {

namespace {

constexpr qreal kMargin = 16;
constexpr qreal kMaxCardWidth = 360;
constexpr qreal kGap = 14;
// The height kept free for the card, whatever its text.
constexpr qreal kReservedHeight = 210;
constexpr qreal kBottomReserve = 88;
constexpr qreal kTopReserve = 12;

}  // namespace

CoachCaptionPlacement placeCoachCaption(QSizeF window, std::optional<QRectF> hole, qreal topInset, qreal bottomInset)
{
    CoachCaptionPlacement placement;
    // For example, a window 300 wide gives a card 268 wide; a window 800 wide gives the 360 cap.
    placement.width = std::clamp(window.width() - 2 * kMargin, 0.0, kMaxCardWidth);
    if (!hole)
        return placement;
    const qreal highestLeft = std::max(kMargin, window.width() - placement.width - kMargin);
    // The card is centred under the hole, then clamped so it stays inside the margins.
    const qreal left = std::clamp(hole->center().x() - placement.width / 2, kMargin, highestLeft);
    const qreal below = hole->bottom() + kGap;
    // Below is used only if the reserved height still fits above the bottom reserve; in a window
    // 800 high with no inset, below must be at most 502.
    if (below <= window.height() - (bottomInset + kBottomReserve) - kReservedHeight) {
        placement.topLeft = QPointF(left, below);
        return placement;
    }
    const qreal above = hole->top() - kGap - kReservedHeight;
    // If neither below nor above fits, topLeft stays empty and the caller centres the card.
    if (above >= topInset + kTopReserve)
        placement.topLeft = QPointF(left, above);
    return placement;
}

}  // namespace vlm::app
