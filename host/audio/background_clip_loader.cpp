#include "audio/background_clip_loader.h"

#include "audio/decoding/pcm_clip_loader.h"

#include <utility>

namespace vlm {

namespace {

// Enough for a deck, the main player and a pad to load side by side.
constexpr int kWorkerCount = 3;

}  // namespace

BackgroundClipLoader::BackgroundClipLoader()
{
    _workers.setMaxThreadCount(kWorkerCount);
}

BackgroundClipLoader::~BackgroundClipLoader()
{
    for (auto& [target, load] : _running)
        load->cancelled.store(true);
    _workers.waitForDone();
}

void BackgroundClipLoader::load(int target, const std::string& path, Done done)
{
    auto load = std::make_shared<Load>();
    load->done = std::move(done);
    std::shared_ptr<Load> older;
    if (auto previous = _running.find(target); previous != _running.end())
        older = std::exchange(previous->second, load);
    else
        _running.emplace(target, load);
    _workers.start([this, target, load, path] {
        auto clip = loadPcmClip(path, &load->cancelled);
        QMetaObject::invokeMethod(
            &_receiver, [this, target, load, clip = std::move(clip)]() mutable { _finish(target, load, std::move(clip)); },
            Qt::QueuedConnection);
    });
    // Answered last, so that whatever the answer sets off finds the newer load in place.
    if (older) {
        older->cancelled.store(true);
        older->done(nullptr);
    }
}

void BackgroundClipLoader::_finish(int target, const std::shared_ptr<Load>& load, std::shared_ptr<const PcmClip> clip)
{
    // A superseded load was answered when the newer one came.
    if (load->cancelled.load())
        return;
    if (auto entry = _running.find(target); entry != _running.end() && entry->second == load)
        _running.erase(entry);
    load->done(std::move(clip));
}

}  // namespace vlm
