#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace vlm::app {

struct NetworkVideoEvent {
    enum class Kind {
        // An attempt to open the address began.
        attemptStarted,
        picture,
        // The first attempt ended without a picture; the worker has stopped.
        failed,
    };
    Kind kind = Kind::attemptStarted;
    QImage picture;
};

// What a source and its worker thread share. The worker calls deliver under the mutex, so once
// the source has cleared it under the same mutex no event can reach a source that is gone.
struct NetworkVideoChannel {
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopped{false};
    QSize decodeBox;
    std::function<void(NetworkVideoEvent)> deliver;

    // Ends the worker: its blocked read is interrupted and its waits wake.
    void stop();
};

// Starts a worker thread owned by the process-wide worker list, which joins it once it has
// ended (and at exit stops and joins every one left). The worker opens the address with only the
// given protocols, plays its video stream (muted) at its own pace, looping, and hands each
// picture over scaled to cover the channel's box. The start limit covers opening up to the first
// picture; afterwards a read that stays silent as long ends the attempt. A stream that played
// restarts after it ends or breaks; one that never played is reported failed, once.
void startNetworkVideo(std::shared_ptr<NetworkVideoChannel> channel, QString url, QString protocolWhitelist,
                       int startLimitMs);

// Workers still running, in the whole process.
int runningNetworkVideoWorkers();

}  // namespace vlm::app
