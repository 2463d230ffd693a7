#pragma once

#include "views/program/program_snapshot.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vlm::app {

// Follows the camera state from snapshot to snapshot and keeps the start times of what moves:
// a switch of program node, camera or layout mode plays a transition (none for cut), and
// fade-to-black remembers where its opacity was when its target last changed.
class ProgramAnimationTracker {
public:
    static constexpr std::int64_t kTransitionMs = 280;
    static constexpr std::int64_t kFadeMs = 250;
    static constexpr std::int64_t kBurstMs = 2200;

    enum class Step { none, transitionStarted };

    // "<node>_<camera>_<layout mode>", "null" for an absent node or camera.
    static QString switchKeyOf(const LocalCameraVmState& state);

    // Takes the state of the snapshot being built at nowMs; previous is the last snapshot built.
    Step advance(const LocalCameraVmState& state, bool isMain, const std::shared_ptr<const ProgramSnapshot>& previous,
                 std::int64_t nowMs);

    // An emoji burst starts; bursts over are dropped by the next advance.
    void addBurst(const QString& emoji, std::int64_t nowMs);

    // Start times for the snapshot being built; its outgoing side is set by the caller.
    const ProgramAnimation& animation() const { return _animation; }
    // The previous picture as the switch found it, while a transition plays.
    const std::shared_ptr<const ProgramSnapshot>& outgoingBase() const { return _outgoingBase; }

private:
    double _fadeOpacityAt(std::int64_t nowMs) const;

    bool _started = false;
    QString _switchKey;
    bool _fadeTarget = false;
    std::string _tickerText;
    bool _tickerShown = false;
    int _nextBurstNumber = 0;
    ProgramAnimation _animation;
    std::shared_ptr<const ProgramSnapshot> _outgoingBase;
};

}  // namespace vlm::app
