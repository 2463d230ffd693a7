/*
 * Feeds raw pictures to one encoder connection on a loopback listener. run() makes the listener
 * non-blocking and accepts the first connection whose peer passes the loopback check. It then
 * shuts the listener and loops in _serve. _serve takes the newest picture from the frame slot each
 * interval and sends it, repeating the last one or, after blackDelay without any, sending black.
 * Every blocking wait goes through _waitFor, which polls the target descriptor together with an
 * eventfd. requestStop() sets the atomic flag, writes that eventfd and wakes the slot, so any wait
 * returns. _wasConnectionLost is set only on the send path and read once serving ended.
 */
#include "loopback_video_server.h"

#include "loopback_peer.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace vlm {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounding up turns a deadline 0.3 ms away into a 1 ms timeout instead of a zero one that
    // would spin. A past deadline gives 0.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return remaining.count() > 0 ? static_cast<int>(remaining.count()) : 0;
}

}  // namespace

LoopbackVideoServer::LoopbackVideoServer(int listenerDescriptor,
                                         VideoFrameSlot& frames,
                                         int fps,
                                         pid_t encoderProcessId,
                                         LoopbackVideoTimings timings)
    : _listener(listenerDescriptor),
      _frames(frames),
      _interval(intervalFor(fps)),
      _encoderProcessId(encoderProcessId),
      _timings(timings),
      _wakeEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

std::chrono::milliseconds LoopbackVideoServer::intervalFor(int fps)
{
    // Example: 30 fps gives 33 ms through integer division, and 60 fps gives 16 ms.
    return std::chrono::milliseconds(fps > 0 ? 1000 / fps : 42);
}

void LoopbackVideoServer::setPictureSentObserver(PictureSentObserver observer)
{
    _onPictureSent = std::move(observer);
}

void LoopbackVideoServer::requestStop()
{
    // The flag stops loops that check it directly, the eventfd write interrupts poll, and wakeAll
    // ends a wait inside the slot.
    _isStopRequested.store(true);
    if (_wakeEvent.isValid()) {
        const std::uint64_t one = 1;
        // A full counter still leaves the descriptor readable, which is all the wake-up needs.
        [[maybe_unused]] const ssize_t written = ::write(_wakeEvent.get(), &one, sizeof one);
    }
    _frames.wakeAll();
}

LoopbackVideoEnd LoopbackVideoServer::run()
{
    // Without the wake-up a stop could not interrupt the waits, so this attempt goes without pictures.
    if (!_wakeEvent.isValid() || _listener < 0 || _isStopRequested.load())
        return _isStopRequested.load() ? LoopbackVideoEnd::stopped : LoopbackVideoEnd::noConnection;

    // A connection that vanishes between the wake-up and the accept must not leave run() blocked.
    const int listenerFlags = ::fcntl(_listener, F_GETFL);
    if (listenerFlags < 0 || ::fcntl(_listener, F_SETFL, listenerFlags | O_NONBLOCK) != 0)
        return LoopbackVideoEnd::noConnection;

    UniqueFd connection = _acceptEncoder();
    if (!connection.isValid())
        return _isStopRequested.load() ? LoopbackVideoEnd::stopped : LoopbackVideoEnd::noConnection;
    // The encoder is the one reader: the listener stops listening at once, so no later
    // connection completes a handshake and waits for pictures that never come. Its descriptor
    // stays open for its owner to close.
    ::shutdown(_listener, SHUT_RDWR);

    _serve(connection.get());
    ::shutdown(connection.get(), SHUT_RDWR);
    // A failure counts as lost only when no stop was asked, so a stop during a stalled send
    // reports stopped.
    if (_wasConnectionLost && !_isStopRequested.load())
        return LoopbackVideoEnd::connectionLost;
    return LoopbackVideoEnd::stopped;
}

LoopbackVideoServer::WaitResult
LoopbackVideoServer::_waitFor(int descriptor, short events, Clock::time_point deadline) const
{
    while (true) {
        // The set is rebuilt on each pass so that no revents from an earlier poll are read.
        pollfd watched[2] = {{descriptor, events, 0}, {_wakeEvent.get(), POLLIN, 0}};
        const int ready = ::poll(watched, 2, millisecondsUntil(deadline));
        // EINTR polls again with the time left recomputed from the same deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return WaitResult::failed;
        // A stop wins over the descriptor's readiness, even when both arrive in one poll.
        if (_isStopRequested.load() || (watched[1].revents & POLLIN) != 0)
            return WaitResult::stopped;
        // A zero return before the deadline only polls again, so a timeout is reported just once
        // the deadline passed.
        if (ready == 0) {
            if (Clock::now() >= deadline)
                return WaitResult::timedOut;
            continue;
        }
        // Only an invalid descriptor fails here. POLLERR or POLLHUP count as ready, so the
        // following accept or send reports the error itself.
        if ((watched[0].revents & POLLNVAL) != 0)
            return WaitResult::failed;
        return WaitResult::ready;
    }
}

UniqueFd LoopbackVideoServer::_acceptEncoder()
{
    // One deadline covers every accept, so peers that keep connecting and being turned away cannot
    // stretch the wait past acceptTimeout.
    const Clock::time_point deadline = Clock::now() + _timings.acceptTimeout;
    while (true) {
        if (_waitFor(_listener, POLLIN, deadline) != WaitResult::ready)
            return UniqueFd();
        UniqueFd connection(::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!connection.isValid()) {
            // A client that gave up between the wake-up and the accept leaves nothing to take.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR)
                continue;
            return UniqueFd();
        }
        // A rejected peer is closed by its UniqueFd when this pass ends, and the wait resumes.
        if (isLoopbackPeerAllowed(connection.get(), _encoderProcessId))
            return connection;
    }
}

bool LoopbackVideoServer::_sendPicture(int connection, const VideoFrame& picture)
{
    const std::uint8_t* data = picture.bytes().data();
    std::size_t remaining = picture.bytes().size();
    // The deadline measures a stall rather than total time, because each partial send moves it
    // forward. With 2000 ms, a picture that trickles out over ten seconds still succeeds if no gap
    // reaches 2 s.
    Clock::time_point deadline = Clock::now() + _timings.sendTimeout;
    while (remaining > 0) {
        if (_isStopRequested.load())
            return false;
        // MSG_NOSIGNAL keeps a closed reader from raising SIGPIPE. MSG_DONTWAIT keeps the send
        // from blocking, so the stop flag is checked between chunks.
        const ssize_t sent = ::send(connection, data, remaining, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            remaining -= static_cast<std::size_t>(sent);
            deadline = Clock::now() + _timings.sendTimeout;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const WaitResult waited = _waitFor(connection, POLLOUT, deadline);
            if (waited == WaitResult::ready)
                continue;
            // A timeout or poll failure marks the connection lost; a stop does not.
            _wasConnectionLost = waited != WaitResult::stopped;
            return false;
        }
        // Any other error, or a send of zero bytes, counts as a lost connection.
        _wasConnectionLost = true;
        return false;
    }
    return true;
}

bool LoopbackVideoServer::_sendAndReport(int connection, const VideoFrame& picture)
{
    if (!_sendPicture(connection, picture))
        return false;
    if (_onPictureSent)
        _onPictureSent(picture);
    return true;
}

void LoopbackVideoServer::_serve(int connection)
{
    SharedVideoFrame picture;
    SharedVideoFrame blackPicture;
    std::chrono::milliseconds waited{0};
    while (!_isStopRequested.load()) {
        // take waits up to one interval. An empty result keeps the previous picture, so it is sent
        // again, every 33 ms at 30 fps.
        if (SharedVideoFrame newest = _frames.take(Clock::now() + _interval, _isStopRequested))
            picture = std::move(newest);
        if (_isStopRequested.load())
            return;
        // waited counts intervals and is never reset. With 33 ms and blackDelay 500, 15 empty
        // waits reach 495 ms and send nothing; the 16th, at 528 ms, sends black, and so does each
        // later one.
        if (!picture) {
            waited += _interval;
            if (waited < _timings.blackDelay)
                continue;
            if (!blackPicture)
                blackPicture = VideoFrame::black(_frames.width(), _frames.height());
            // The black picture is made once at the slot's size and reused; if it cannot be made,
            // serving ends.
            if (!blackPicture)
                return;
            if (!_sendAndReport(connection, *blackPicture))
                return;
            continue;
        }
        if (!_sendAndReport(connection, *picture))
            return;
    }
}

}  // namespace vlm
