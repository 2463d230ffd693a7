#include "go_live_flow.h"

#include "platform/broadcast_bridge.h"
#include "util/launch_task.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "models/camera/program_frame_size.h"

#include <QPointer>

namespace vlm::app {

GoLiveFlow::GoLiveFlow(BroadcastViewModel& broadcast, BroadcastBridge& bridge, LocalCameraViewModel& camera,
                       AskWithoutVideo askWithoutVideo, QObject* parent)
    : QObject(parent), _broadcast(broadcast), _bridge(bridge), _camera(camera), _askWithoutVideo(std::move(askWithoutVideo))
{
}

void GoLiveFlow::toggleBroadcast()
{
    if (_isRunning)
        return;
    launch(_run());
}

QCoro::Task<void> GoLiveFlow::_run()
{
    QPointer<GoLiveFlow> self(this);
    _isRunning = true;
    if (_broadcast.state().anyActive())
        co_await _endLive();
    else
        co_await _goLive();
    if (self)
        self->_isRunning = false;
}

QCoro::Task<void> GoLiveFlow::_endLive()
{
    BroadcastBridge& bridge = _bridge;
    co_await _broadcast.stopAllChannels();
    co_await bridge.stopProgramVideo();
    co_await bridge.stopScreenCapture();
}

QCoro::Task<void> GoLiveFlow::_goLive()
{
    QPointer<GoLiveFlow> self(this);
    BroadcastBridge& bridge = _bridge;
    // Told first, before any question or any change to stream video.
    if (_broadcast.raiseHintWhenNothingCanStart())
        co_return;
    if (!_camera.state().programFx.videoOutEnabled && bridge.isProgramVideoSupported()) {
        const std::optional<bool> answer = co_await _askWithoutVideo();
        if (!answer || !self)
            co_return;
        if (*answer) {
            ProgramFx fx = _camera.state().programFx;
            fx.videoOutEnabled = true;
            _camera.setProgramFx(fx);
        }
    }
    // What holds from here on, even if the switch or the aspect moves while channels start.
    const ProgramFx fx = _camera.state().programFx;
    const bool streamsVideo = fx.videoOutEnabled && bridge.isProgramVideoSupported();
    // The program's output size, as the frame taps take it.
    const QSize size = programFrameSize(fx.aspect);
    if (streamsVideo)
        co_await bridge.startProgramVideo(size.width(), size.height());
    else
        co_await bridge.stopProgramVideo();
    if (!self)
        co_return;
    co_await _broadcast.startAllChannels();
    if (!self)
        co_return;
    if (!_broadcast.state().anyActive()) {
        // Nothing started: no program video waits for a channel that will not come.
        if (streamsVideo)
            co_await bridge.stopProgramVideo();
        co_return;
    }
    if (streamsVideo && fx.captureTarget == ProgramCaptureTarget::deviceScreen)
        co_await bridge.startScreenCapture(size.width(), size.height());
}

void GoLiveFlow::onBroadcastChanged(const BroadcastVmState& previous, const BroadcastVmState& next)
{
    // A run of our own stops what it must itself.
    if (_isRunning || !previous.anyActive() || next.anyActive())
        return;
    launch(_stopVideo());
}

QCoro::Task<void> GoLiveFlow::_stopVideo()
{
    BroadcastBridge& bridge = _bridge;
    co_await bridge.stopProgramVideo();
    co_await bridge.stopScreenCapture();
}

}  // namespace vlm::app
