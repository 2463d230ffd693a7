/*
 * Turns pointer presses, moves, releases, wheel turns and pinches on the monitor into changed
 * looks. A press or a pinch start finds the topmost overlay under the point and records its
 * current scale. Each later update reads the look anew, maps the movement through movedOverlay and
 * hands the result to the access's setter. A press and a pinch are tracked apart, and while a
 * pinch runs, pointer moves are ignored. Without a set access no gesture starts and no wheel turn
 * counts.
 */
#include "overlay_gestures.h"

#include <QLineF>

namespace vlm::app {

// A new access drops any running press or pinch, so no gesture carries a target or start scale
// read from the old look into the new one.
void OverlayGestures::setAccess(ProgramFxAccess access)
{
    _access = std::move(access);
    _press.reset();
    _pinch.reset();
    _isPressGesture = false;
}

std::optional<OverlayGestures::Gesture> OverlayGestures::_start(const Overlays& overlays, QSizeF canvas,
                                                                QPointF point) const
{
    if (!_access.isSet())
        return std::nullopt;
    const std::optional<OverlayTarget> target = overlayAt(overlays, point);
    if (!target)
        return std::nullopt;
    const std::optional<double> scale = overlayScale(_access.current(), *target);
    if (!scale)
        return std::nullopt;
    // The gesture starts not dragging, with `last` at the start point, so the first drag delta
    // covers the whole way from the press.
    return Gesture{*target, canvas, *scale, point, false};
}

bool OverlayGestures::press(const Overlays& overlays, QSizeF canvas, QPointF point)
{
    _press = _start(overlays, canvas, point);
    _isPressGesture = false;
    return _press.has_value();
}

void OverlayGestures::move(QPointF point)
{
    if (!_press || _pinch)
        return;
    // Under kDragSlop (3 canvas pixels) from the press nothing moves; once past it, every move
    // counts, however small.
    if (!_press->isDragging && QLineF(_press->last, point).length() < kDragSlop)
        return;
    _press->isDragging = true;
    _isPressGesture = true;
    const QPointF delta = point - _press->last;
    _press->last = point;
    // A factor of exactly 1 leaves the scale alone, so a drag only shifts the offsets.
    _apply(*_press, delta, 1);
}

bool OverlayGestures::release()
{
    const bool wasGesture = _isPressGesture;
    _press.reset();
    _isPressGesture = false;
    return wasGesture;
}

bool OverlayGestures::wheel(const Overlays& overlays, QPointF point, double scrollDown)
{
    if (!_access.isSet())
        return false;
    const std::optional<OverlayTarget> target = overlayAt(overlays, point);
    if (!target)
        return false;
    // A target gone from the look changes nothing, yet the event still counts as handled because a
    // box was hit.
    if (const std::optional<ProgramFx> changed = scrolledOverlay(_access.current(), *target, scrollDown))
        _access.set(*changed);
    return true;
}

bool OverlayGestures::beginPinch(const Overlays& overlays, QSizeF canvas, QPointF point)
{
    _pinch = _start(overlays, canvas, point);
    // The pointer that went down first is one of the pinch's fingers: it is no tap now.
    _isPressGesture = true;
    return _pinch.has_value();
}

void OverlayGestures::updatePinch(QPointF focalDelta, double factor)
{
    if (_pinch)
        _apply(*_pinch, focalDelta, factor);
}

void OverlayGestures::endPinch()
{
    _pinch.reset();
}

void OverlayGestures::_apply(const Gesture& gesture, QPointF delta, double factor)
{
    const std::optional<ProgramFx> changed =
        movedOverlay(_access.current(), gesture.target, gesture.canvas, delta, gesture.startScale, factor);
    if (changed)
        _access.set(*changed);
}

}  // namespace vlm::app
