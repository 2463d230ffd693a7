#pragma once

#include "audio/decoding/pcm_clip.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vlm {

// Decodes sound files on worker threads, so that a long file never stalls the UI thread,
// and hands each finished clip back on the thread that made the loader. Every load names a
// target (the main player, a deck, a pad); a newer load of the same target supersedes one
// still running: the older is answered at once with no clip and its decode is abandoned.
class BackgroundClipLoader {
public:
    using Done = std::function<void(std::shared_ptr<const PcmClip> clip)>;

    BackgroundClipLoader();
    // Abandons every running load and waits for its worker; their answers never come.
    ~BackgroundClipLoader();

    BackgroundClipLoader(const BackgroundClipLoader&) = delete;
    BackgroundClipLoader& operator=(const BackgroundClipLoader&) = delete;

    // UI thread. `done` runs later on this thread with the clip, or with an empty pointer
    // when the file could not be decoded or a later load of `target` came first.
    void load(int target, const std::string& path, Done done);

private:
    struct Load {
        std::atomic<bool> cancelled{false};
        Done done;
    };

    void _finish(int target, const std::shared_ptr<Load>& load, std::shared_ptr<const PcmClip> clip);

    // Receives the finished loads on the UI thread; what is still posted to it when the
    // loader goes is dropped with it.
    QObject _receiver;
    std::map<int, std::shared_ptr<Load>> _running;
    QThreadPool _workers;
};

}  // namespace vlm
