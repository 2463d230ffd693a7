#pragma once

#include "overlay_gesture_mapping.h"
#include "program_fx_access.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vlm::app {

// Drags, pinches and wheel turns on the monitor's overlays, in canvas coordinates. It keeps
// only the running gesture (its target, the start scale, where the pointer was); every update
// reads the look anew and hands one changed look over.
class OverlayGestures {
public:
    using Overlays = std::vector<ProgramLayoutPass::OverlayBox>;

    // A move this far (canvas pixels) from the press turns it into a drag; less is a tap.
    static constexpr double kDragSlop = 3;

    void setAccess(ProgramFxAccess access);

    // A press at `point`: true when an overlay is under it (the press may become a drag).
    bool press(const Overlays& overlays, QSizeF canvas, QPointF point);
    // The pointer, still pressed, is at `point`; the first update of a drag carries the whole
    // way from the press.
    void move(QPointF point);
    // The press ends; true when it dragged, so it is no tap.
    bool release();

    // One wheel event at `point`; false when no overlay is under it.
    bool wheel(const Overlays& overlays, QPointF point, double scrollDown);

    // Two-finger or touchpad pinch: `factor` since its start, the focal point moved by
    // `focalDelta` since the last update. A running drag gives way to it.
    bool beginPinch(const Overlays& overlays, QSizeF canvas, QPointF point);
    void updatePinch(QPointF focalDelta, double factor);
    void endPinch();
    bool isPinching() const { return _pinch.has_value(); }

private:
    struct Gesture {
        OverlayTarget target;
        QSizeF canvas;
        double startScale = 1;
        QPointF last;
        bool isDragging = false;
    };

    std::optional<Gesture> _start(const Overlays& overlays, QSizeF canvas, QPointF point) const;
    void _apply(const Gesture& gesture, QPointF delta, double factor);

    ProgramFxAccess _access;
    std::optional<Gesture> _press;
    std::optional<Gesture> _pinch;
    // The current press dragged or was part of a pinch.
    bool _isPressGesture = false;
};

}  // namespace vlm::app
