/*
 * Owns a pa_mainloop and the pa_context created on it, and nothing runs in the background.
 * `connect`, `runUntil` and `iterate` each drive the loop by a prepare–poll–dispatch step on the
 * calling thread. `runUntil` cuts waits into 50 ms slices so that `keepGoing` and the context
 * state are checked between them. `wakeUp` is the only method meant to be called from another
 * thread.
 */
#include "audio/devices/pulse_connection.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>

#include <algorithm>

namespace vlm {

namespace {

// Short slices keep a stop or a dead server noticed quickly.
constexpr std::chrono::milliseconds kSlice{50};

}  // namespace

// If the main loop cannot be created, `_context` stays null, `connect` returns false and
// `lastError` reports the missing context.
PulseConnection::PulseConnection(const char* clientName)
    : _mainloop(pa_mainloop_new())
{
    if (_mainloop != nullptr) {
        _context = pa_context_new(pa_mainloop_get_api(_mainloop), clientName);
    }
}

PulseConnection::~PulseConnection()
{
    // The context is disconnected and released before the main loop it was created on is freed.
    if (_context != nullptr) {
        pa_context_disconnect(_context);
        pa_context_unref(_context);
    }
    if (_mainloop != nullptr) {
        pa_mainloop_free(_mainloop);
    }
}

bool PulseConnection::connect(std::chrono::milliseconds limit, const std::atomic<bool>& keepGoing)
{
    if (_context == nullptr) {
        return false;
    }
    // PA_CONTEXT_NOAUTOSPAWN keeps a missing server missing instead of starting one.
    if (pa_context_connect(_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    return runUntil([this] { return isReady(); }, limit, keepGoing);
}

bool PulseConnection::runUntil(const std::function<bool()>& isDone, std::chrono::milliseconds limit,
                               const std::atomic<bool>& keepGoing)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (isDone()) {
            return true;
        }
        const pa_context_state_t state = pa_context_get_state(_context);
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED || !keepGoing.load()) {
            return false;
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0) {
            return false;
        }
        // Example: a limit of 1000 ms allows up to 20 iterations of at most 50 ms each, with the
        // checks above run before every one.
        iterate(std::min(remaining, kSlice));
    }
}

void PulseConnection::iterate(std::chrono::milliseconds timeout)
{
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    // Converts the timeout to microseconds for the poll, e.g. 50 ms becomes 50 000 µs; a negative
    // timeout becomes −1, which waits without limit.
    const int wait = microseconds < 0 ? -1 : static_cast<int>(microseconds);
    // A failed prepare or poll skips dispatch; callers re-check the context and stream state on
    // their next pass.
    if (pa_mainloop_prepare(_mainloop, wait) < 0) {
        return;
    }
    if (pa_mainloop_poll(_mainloop) < 0) {
        return;
    }
    pa_mainloop_dispatch(_mainloop);
}

void PulseConnection::wakeUp()
{
    pa_mainloop_wakeup(_mainloop);
}

bool PulseConnection::isReady() const
{
    return _context != nullptr && pa_context_get_state(_context) == PA_CONTEXT_READY;
}

std::string PulseConnection::lastError() const
{
    if (_context == nullptr) {
        return "cannot create a PulseAudio context";
    }
    const int error = pa_context_errno(_context);
    // PA_OK means no error was recorded, which here means the wait simply ran out.
    return error == PA_OK ? "no answer in time" : pa_strerror(error);
}

}  // namespace vlm
