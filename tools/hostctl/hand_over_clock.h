#pragma once

#include "channels/any_thread_messenger.h"
#include "channels/binary_messenger.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace vlm::hostctl {

// How regularly program pictures reached the host, counted over the intervals between them.
struct HandOverFigures {
    std::int64_t handOvers = 0;
    // Of those, how many came on the sender's thread and how many through the UI loop.
    std::int64_t direct = 0;
    std::int64_t throughLoop = 0;
    // Intervals within 2 % of one period.
    std::int64_t withinPeriod = 0;
    // Intervals within 2 % of a whole number of periods: the beat kept, a skipped period or not.
    std::int64_t onTheBeat = 0;
    double largestGapMs = 0.0;

    std::int64_t intervals() const { return handOvers > 1 ? handOvers - 1 : 0; }
};

// Counts one interval between two hand-overs (not the hand-over itself) into the figures.
void countHandOverInterval(HandOverFigures& figures, double intervalMs, double periodMs);

// The host's end of the channels, timing each appendProgramVideoFrame call where it enters the
// host's handler, whichever way it came: what a frame tap's pace looks like from the host's side,
// which the encoder's output cannot show (it re-times the pictures to its own frame slots).
class HandOverClock : public engine::BinaryMessenger, public engine::AnyThreadMessenger {
public:
    // The inner messenger is borrowed; it must have an any-thread side and outlive this.
    HandOverClock(engine::BinaryMessenger& inner, std::chrono::microseconds period);

    void send(const std::string& channel, engine::Bytes message, engine::BinaryReply onReply) override;
    void setMessageHandler(const std::string& channel, engine::BinaryMessageHandler handler) override;
    void sendFromAnyThread(const std::string& channel, engine::Bytes message, engine::BinaryReply onReply) override;
    void setAnyThreadMessageHandler(const std::string& channel, engine::AnyThreadMessageHandler handler) override;

    // Called on the handling thread at each program picture, with its time; set before any
    // picture arrives. It must be quick: it delays the picture's way into the host.
    using Observer = std::function<void(std::chrono::steady_clock::time_point at)>;
    void setObserver(Observer observer);

    // Forgets the hand-overs so far; the figures count from the next one.
    void restart();
    HandOverFigures figures() const;

private:
    using Clock = std::chrono::steady_clock;

    void _note(const engine::Bytes& message, bool isDirect);

    engine::BinaryMessenger& _inner;
    engine::AnyThreadMessenger& _anyThread;
    const double _periodMs;
    mutable std::mutex _mutex;
    HandOverFigures _figures;
    std::optional<Clock::time_point> _last;
    Observer _observer;
};

}  // namespace vlm::hostctl
