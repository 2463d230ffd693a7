/*
 * Watches the sound server through a PulseAudio connection of its own, run on a threaded main
 * loop. start sets up the connection; the stored callback runs when setup fails or the connection
 * later fails or ends, on the loop's thread rather than the Qt event loop.
 */
#include "sound_server_watch.h"

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

namespace vlm::preview {

SoundServerWatch::SoundServerWatch(std::function<void()> lost) : _lost(std::move(lost)) {}

void SoundServerWatch::start()
{
    _loop = pa_threaded_mainloop_new();
    // A failed loop allocation leaves the context null, so one check covers both failures.
    _context = _loop ? pa_context_new(pa_threaded_mainloop_get_api(_loop), "velmorant-preview") : nullptr;
    if (!_context) {
        _lost();
        return;
    }
    pa_context_set_state_callback(_context, &SoundServerWatch::onState, this);
    // The same server the plugin finds (PULSE_SERVER, then the session's); never one started for us.
    if (pa_context_connect(_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 || pa_threaded_mainloop_start(_loop) < 0)
        _lost();
}

void SoundServerWatch::onState(pa_context* context, void* watch)
{
    const pa_context_state_t state = pa_context_get_state(context);
    // Connecting, authorizing and ready states are normal progress and are ignored.
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
        static_cast<SoundServerWatch*>(watch)->_lost();
}

}  // namespace vlm::preview
