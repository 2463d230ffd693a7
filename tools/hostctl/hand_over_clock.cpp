/*
 * Sits between the host and an inner messenger and passes every call straight through. The
 * exception is handlers on the broadcast methods channel, which it wraps so that each
 * appendProgramVideoFrame message is stamped as it enters the host's handler. Each stamp updates
 * figures kept under a mutex: a count by route, and, from the second stamp on, the interval since
 * the previous one graded against the period. restart() and figures() share that mutex with the
 * stamping thread.
 */
#include "hand_over_clock.h"

#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vlm::hostctl {

namespace {

// A method call starts with its name: a string value (type 7, one length byte, the bytes).
bool isFrameCall(const engine::Bytes& message)
{
    // A name of 256 bytes or more could never match the single length byte. The strict size test
    // also demands at least one byte after the name, so a bare name is not counted.
    const std::size_t length = std::strlen(protocol::broadcast::kAppendProgramVideoFrame);
    return message.size() > 2 + length && message[0] == 7 && message[1] == length
           && std::memcmp(message.data() + 2, protocol::broadcast::kAppendProgramVideoFrame, length) == 0;
}

engine::AnyThreadMessenger& anyThreadSideOf(engine::BinaryMessenger& inner)
{
    // Resolved once in the constructor, so a messenger without an any-thread side is refused at
    // construction rather than at the first any-thread call.
    engine::AnyThreadMessenger* side = engine::anyThreadSide(inner);
    if (side == nullptr)
        throw std::invalid_argument("the hand-over clock needs a messenger with an any-thread side");
    return *side;
}

}  // namespace

void countHandOverInterval(HandOverFigures& figures, double intervalMs, double periodMs)
{
    // The tolerance is 2 % of the period: 0.8 ms for a 40 ms period. An interval of 80.3 ms misses
    // withinPeriod, but it rounds to 2 periods and |80.3 - 80| = 0.3, so it counts as on the beat.
    const double window = 0.02 * periodMs;
    figures.withinPeriod += std::abs(intervalMs - periodMs) <= window ? 1 : 0;
    // Intervals under half a period round to zero, and the floor of one grades them against a
    // single period. At a 40 ms period, a 10 ms interval is therefore off the beat.
    const double periods = std::max(1.0, std::round(intervalMs / periodMs));
    figures.onTheBeat += std::abs(intervalMs - periods * periodMs) <= window ? 1 : 0;
    figures.largestGapMs = std::max(figures.largestGapMs, intervalMs);
}

HandOverClock::HandOverClock(engine::BinaryMessenger& inner, std::chrono::microseconds period)
    : _inner(inner), _anyThread(anyThreadSideOf(inner)), _periodMs(static_cast<double>(period.count()) / 1000.0)
{
}

void HandOverClock::send(const std::string& channel, engine::Bytes message, engine::BinaryReply onReply)
{
    _inner.send(channel, std::move(message), std::move(onReply));
}

void HandOverClock::setMessageHandler(const std::string& channel, engine::BinaryMessageHandler handler)
{
    // A null handler passes through unwrapped. The wrapper captures this, so the clock must
    // outlive any handler it installs.
    if (handler && channel == protocol::kBroadcastMethods)
        handler = [this, handler](const engine::Bytes& message, engine::BinaryReply reply) {
            _note(message, false);
            handler(message, std::move(reply));
        };
    _inner.setMessageHandler(channel, std::move(handler));
}

void HandOverClock::sendFromAnyThread(const std::string& channel, engine::Bytes message, engine::BinaryReply onReply)
{
    _anyThread.sendFromAnyThread(channel, std::move(message), std::move(onReply));
}

void HandOverClock::setAnyThreadMessageHandler(const std::string& channel, engine::AnyThreadMessageHandler handler)
{
    if (handler && channel == protocol::kBroadcastMethods)
        handler = [this, handler](engine::Bytes message, engine::BinaryReply reply) {
            _note(message, true);
            handler(std::move(message), std::move(reply));
        };
    _anyThread.setAnyThreadMessageHandler(channel, std::move(handler));
}

void HandOverClock::setObserver(Observer observer)
{
    _observer = std::move(observer);
}

void HandOverClock::restart()
{
    const std::lock_guard lock(_mutex);
    // Clearing _last makes the first hand-over after a restart open a new interval instead of
    // measuring from one before the restart.
    _figures = {};
    _last.reset();
}

HandOverFigures HandOverClock::figures() const
{
    const std::lock_guard lock(_mutex);
    return _figures;
}

void HandOverClock::_note(const engine::Bytes& message, bool isDirect)
{
    // The time is read before the name check and the observer, so the stamp is as close as
    // possible to the message's arrival.
    const Clock::time_point now = Clock::now();
    if (!isFrameCall(message))
        return;
    if (_observer)
        _observer(now);
    const std::lock_guard lock(_mutex);
    ++_figures.handOvers;
    ++(isDirect ? _figures.direct : _figures.throughLoop);
    // Only the first hand-over since construction or restart has no previous time, which is why
    // intervals() is handOvers - 1.
    if (_last)
        countHandOverInterval(_figures, std::chrono::duration<double, std::milli>(now - *_last).count(), _periodMs);
    _last = now;
}

}  // namespace vlm::hostctl
