#pragma once

#include "models/camera/program_fx.h"
#include "views/program/program_renderer.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

// The overlay a gesture holds: its kind and, for lower thirds and pictures, its id.
struct OverlayTarget {
    ProgramLayoutPass::OverlayKind kind;
    QString id;

    bool operator==(const OverlayTarget&) const = default;
};

// The topmost overlay whose box holds `canvasPoint`; `overlays` are bottom to top, as the
// renderer stacks them. The box counts, transparent pixels included.
std::optional<OverlayTarget> overlayAt(const std::vector<ProgramLayoutPass::OverlayBox>& overlays, QPointF canvasPoint);

// The target's scale as `fx` holds it; none when the target is gone from it.
std::optional<double> overlayScale(const ProgramFx& fx, const OverlayTarget& target);

// One drag or pinch update: the focal point moved by `canvasDelta` (canvas pixels) since the
// last update, and the pinch is at `factor` times `startScale` (exactly 1 for a plain drag,
// which leaves the scale alone). Offsets move by 2·dx/W and 2·dy/H of `canvas`. None when the
// target is gone or the canvas has no area.
std::optional<ProgramFx> movedOverlay(const ProgramFx& fx, const OverlayTarget& target, QSizeF canvas,
                                      QPointF canvasDelta, double startScale, double factor);

// One wheel event of `scrollDown` logical pixels (positive down): lower thirds and the
// scoreboard lose scrollDown/600 of scale, the logo and pictures scrollDown/1000. None when the
// target is gone.
std::optional<ProgramFx> scrolledOverlay(const ProgramFx& fx, const OverlayTarget& target, double scrollDown);

// Qt's wheel deltas as logical pixels scrolled down: a touchpad's pixel delta as reported,
// else one mouse notch (angleDelta 120, positive up) as 60 pixels.
double wheelScrollDown(QPoint angleDelta, QPoint pixelDelta);

}  // namespace vlm::app
