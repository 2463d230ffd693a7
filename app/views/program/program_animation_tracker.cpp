/*
 * Keeps the animation state that snapshots carry. It is driven by one advance call per snapshot
 * built. Each advance compares the state's switch key with the last one and may copy the previous
 * snapshot as the outgoing side of a transition. It retargets the fade from its current
 * interpolated opacity, restarts the ticker lap, and drops expired emoji bursts. Until the first
 * advance, nothing counts as a switch or a fade change, and the first advance starts the fade
 * already settled.
 */
#include "views/program/program_animation_tracker.h"

#include <algorithm>

namespace vlm::app {

QString ProgramAnimationTracker::switchKeyOf(const LocalCameraVmState& state)
{
    const std::optional<LocalCameraSource> camera = state.programCamera();
    // Any change of program node, camera or layout mode gives a different key, which advance
    // treats as a switch.
    return QStringLiteral("%1_%2_%3")
        .arg(state.programNodeId ? QString::fromStdString(*state.programNodeId) : QStringLiteral("null"),
             camera ? QString::fromStdString(camera->id) : QStringLiteral("null"),
             QString::fromUtf8(valueName(state.programLayoutMode).data(), qsizetype(valueName(state.programLayoutMode).size())));
}

void ProgramAnimationTracker::addBurst(const QString& emoji, std::int64_t nowMs)
{
    _animation.bursts.push_back({_nextBurstNumber++, emoji, nowMs});
}

double ProgramAnimationTracker::_fadeOpacityAt(std::int64_t nowMs) const
{
    const double target = _fadeTarget ? 1.0 : 0.0;
    // Linear progress from the last target change, clamped to 0..1. For example, a fade from 0
    // toward 1 changed at 1000 ms gives 0.5 at 1125 ms and stays at 1 from 1250 ms on.
    const double progress = std::clamp(double(nowMs - _animation.fadeChangedMs) / kFadeMs, 0.0, 1.0);
    return _animation.fadeFromOpacity + (target - _animation.fadeFromOpacity) * progress;
}

ProgramAnimationTracker::Step ProgramAnimationTracker::advance(const LocalCameraVmState& state, bool isMain,
                                                               const std::shared_ptr<const ProgramSnapshot>& previous,
                                                               std::int64_t nowMs)
{
    const ProgramFx& fx = state.programFx;
    const QString key = switchKeyOf(state);
    Step step = Step::none;
    // A finished transition drops its base: one started at 1000 ms is cleared by the first advance
    // at or after 1280 ms.
    if (_outgoingBase && nowMs >= _animation.transitionStartMs + kTransitionMs)
        _outgoingBase.reset();
    // A switch during a running transition first drops the old base, so only the newest switch
    // plays; the very first advance only records the key.
    if (_started && key != _switchKey) {
        _outgoingBase.reset();
        if (isMain && previous && fx.transition != ProgramTransition::cut) {
            // The copy's own outgoing side is cleared so the base never nests an older outgoing
            // picture inside it.
            auto base = std::make_shared<ProgramSnapshot>(*previous);
            base->animation.outgoing.reset();
            _outgoingBase = std::move(base);
            _animation.transitionStartMs = nowMs;
            step = Step::transitionStarted;
        }
    }
    _switchKey = key;

    if (!_started) {
        // The first snapshot starts the fade already at its target, with no visible ramp.
        _animation.fadeFromOpacity = fx.fadeToBlack ? 1.0 : 0.0;
        _animation.fadeChangedMs = 0;
    } else if (fx.fadeToBlack != _fadeTarget) {
        // A retarget mid-fade starts from the opacity reached so far, so the fade reverses without
        // a jump: at 0.4 toward black, a flip back fades from 0.4 to 0 over kFadeMs.
        _animation.fadeFromOpacity = _fadeOpacityAt(nowMs);
        _animation.fadeChangedMs = nowMs;
    }
    _fadeTarget = fx.fadeToBlack;

    // The ticker starts its first lap when it appears or its text changes.
    if (fx.tickerEnabled && (!_tickerShown || fx.tickerText != _tickerText))
        _animation.tickerStartMs = nowMs;
    _tickerShown = fx.tickerEnabled;
    _tickerText = fx.tickerText;

    // A burst that started at 1000 ms is removed by the first advance at or after 3200 ms.
    std::erase_if(_animation.bursts, [&](const ProgramAnimation::Burst& burst) { return nowMs >= burst.startMs + kBurstMs; });

    _animation.outgoing.reset();
    _started = true;
    return step;
}

}  // namespace vlm::app
