#pragma once

#include <functional>

struct pa_context;
struct pa_threaded_mainloop;

namespace vlm::preview {

// A connection of its own to the sound server, only to hear when the server cannot be reached
// or goes away: the multimedia plugin then keeps "playing" into nothing, or blocks its thread.
// `lost` is called on the connection's thread, which does not depend on the event loop.
class SoundServerWatch {
public:
    explicit SoundServerWatch(std::function<void()> lost);
    SoundServerWatch(const SoundServerWatch&) = delete;
    SoundServerWatch& operator=(const SoundServerWatch&) = delete;

    void start();

private:
    static void onState(pa_context* context, void* watch);

    std::function<void()> _lost;
    pa_threaded_mainloop* _loop = nullptr;
    pa_context* _context = nullptr;
};

}  // namespace vlm::preview
