#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vlm::app {

class BroadcastBridge;
class BroadcastViewModel;
class LocalCameraViewModel;
struct BroadcastVmState;

// Going live and ending live from the console. Going live with no enabled channel set up only
// raises the configuration hint: nothing is asked and stream video is left as it is. It fixes the program video size on the
// host before any channel starts, since a channel keeps the size it started with; ending
// stops every channel, then program video, then the screen capture. One run at a time: a
// press while one runs is ignored, so a double click cannot end what it just started.
class GoLiveFlow : public QObject {
    Q_OBJECT
public:
    // Asks whether to go live while stream video is off: none (cancelled), false (sound
    // only) or true (turn stream video on first). Empty once the page that asks is gone.
    using AskWithoutVideo = std::function<QCoro::Task<std::optional<bool>>()>;

    GoLiveFlow(BroadcastViewModel& broadcast, BroadcastBridge& bridge, LocalCameraViewModel& camera,
               AskWithoutVideo askWithoutVideo, QObject* parent = nullptr);

    void toggleBroadcast();
    bool isRunning() const { return _isRunning; }

    // When every channel has ended by itself, nothing is left for program video or the
    // screen capture to feed.
    void onBroadcastChanged(const BroadcastVmState& previous, const BroadcastVmState& next);

private:
    QCoro::Task<void> _run();
    QCoro::Task<void> _endLive();
    QCoro::Task<void> _goLive();
    QCoro::Task<void> _stopVideo();

    BroadcastViewModel& _broadcast;
    BroadcastBridge& _bridge;
    LocalCameraViewModel& _camera;
    AskWithoutVideo _askWithoutVideo;
    bool _isRunning = false;
};

}  // namespace vlm::app
