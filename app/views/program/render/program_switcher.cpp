/*
 * Plays the short switch between the previous program view, held in the snapshot's animation, and
 * the current one. SwitchProgress::at turns the time since the switch began into an eased
 * fraction. paintProgramSwitcher paints the outgoing view first, then lays the incoming one over
 * it by a cross-fade, a left-to-right wipe or a push slide. Both views take their frames from the
 * current snapshot.
 */
#include "views/program/render/program_switcher.h"

#include "views/program/render/offscreen_layer.h"
#include "views/program/render/program_view_painter.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>

namespace vlm::app {

std::optional<SwitchProgress> SwitchProgress::at(const ProgramSnapshot& snapshot, std::int64_t timeMs)
{
    const ProgramTransition transition = snapshot.state.programFx.transition;
    // Without an outgoing snapshot no switch is recorded, so there is nothing to blend.
    if (!snapshot.animation.outgoing || transition == ProgramTransition::cut)
        return std::nullopt;
    const std::int64_t elapsed = timeMs - snapshot.animation.transitionStartMs;
    if (elapsed >= kDurationMs)
        return std::nullopt;
    // The clamp turns a timeMs before transitionStartMs into 0. For example, at 140 of 280 ms the
    // linear 0.5 eases to 1 − 0.5³ = 0.875, so most of the motion happens early.
    const double linear = std::clamp(double(elapsed) / double(kDurationMs), 0.0, 1.0);
    return SwitchProgress{transition, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(linear)};
}

void paintProgramSwitcher(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const auto progress = SwitchProgress::at(snapshot, timeMs);
    if (!progress) {
        paintProgramView(painter, snapshot, snapshot, canvas, timeMs);
        return;
    }
    // The outgoing view is painted with the current snapshot as its newest, so its cameras keep
    // showing fresh frames.
    const ProgramSnapshot& outgoing = *snapshot.animation.outgoing;
    const double shown = progress->incoming;
    const QRectF frame(QPointF(0, 0), canvas);
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    switch (progress->transition) {
    // A cut never reaches this switch, since at() returns none for it; it is grouped with fade so
    // that every enum value is handled.
    case ProgramTransition::cut:
    case ProgramTransition::fade: {
        // The incoming view fades in as one piece over the opaque outgoing one: no dip.
        paintProgramView(painter, outgoing, snapshot, canvas, timeMs);
        OffscreenLayer incoming(painter, frame, OffscreenLayer::Start::uncleared);
        paintProgramView(incoming.painter(), snapshot, snapshot, canvas, timeMs);
        incoming.drawOnto(painter, shown);
        break;
    }
    case ProgramTransition::wipe:
        // The outgoing view stays whole underneath while the incoming one is revealed.
        paintProgramView(painter, outgoing, snapshot, canvas, timeMs);
        // The clip grows from the left. For example, at 0.5 the incoming view covers the left
        // half.
        painter.setClipRect(QRectF(0, 0, canvas.width() * shown, canvas.height()), Qt::IntersectClip);
        paintProgramView(painter, snapshot, snapshot, canvas, timeMs);
        break;
    case ProgramTransition::slide:
        // A push: the outgoing view leaves to the left as the incoming one enters from the right.
        painter.save();
        // With shown at 0.25 the outgoing view moves a quarter of the width to the left and the
        // incoming one starts at three quarters. Together they always tile the canvas with no gap.
        painter.translate(-canvas.width() * shown, 0);
        paintProgramView(painter, outgoing, snapshot, canvas, timeMs);
        painter.restore();
        painter.translate(canvas.width() * (1.0 - shown), 0);
        paintProgramView(painter, snapshot, snapshot, canvas, timeMs);
        break;
    }
    painter.restore();
}

}  // namespace vlm::app
