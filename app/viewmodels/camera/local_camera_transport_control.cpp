// The LAN transport of the camera view model: start in the chosen role, restart with a
// back-off, the local address and the snapshot of this device.
#include "protocol/lan_protocol.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QPointer>

namespace vlm::app {

// The 1000 ms delay is doubled once per earlier failure: 0 gives 1000, 1 gives 2000 and 3 gives
// 8000. The cap is checked inside the loop, so a large count returns the cap instead of doubling
// further.
std::int64_t LocalCameraViewModel::backOffDelayMs(int failuresBefore)
{
    std::int64_t delay = 1000;
    for (int i = 0; i < failuresBefore; ++i) {
        delay *= 2;
        if (delay >= kBackOffCapMs)
            return kBackOffCapMs;
    }
    return delay;
}

QCoro::Task<> LocalCameraViewModel::_restartTransport()
{
    _publisherReconciler->scheduleReconcile();
    _restartTimer.stop();
    _countdownTimer.stop();
    _publish(state().copyWith({.transportReconnectInMs = 0}));
    _restartCount = 0;
    // The new generation makes any start still suspended, and any restart timer armed for an older
    // generation, stand down.
    const int generation = ++_transportGeneration;
    co_await _startTransport(generation);
}

// isCurrent is checked after every suspension, because deletion, dispose or a newer restart can
// happen while the coroutine waits. The QPointer detects deletion before any member is read.
QCoro::Task<> LocalCameraViewModel::_startTransport(int generation)
{
    if (_disposed || generation != _transportGeneration)
        co_return;
    QPointer<LocalCameraViewModel> self(this);
    const auto isCurrent = [&]() { return self && !_disposed && generation == _transportGeneration; };
    co_await _transport.stop();
    if (!isCurrent())
        co_return;
    // The role is read only after the old transport has stopped, so a role changed while it
    // stopped is the one that starts.
    const LocalCameraRole role = state().role;
    if (role == LocalCameraRole::off) {
        _publish(state().copyWith({.isTransportRunning = false, .transportReconnectInMs = 0}));
        co_return;
    }
    const std::optional<QString> error =
        co_await _transport.start(QString::fromStdString(state().localNodeId), role, _localSnapshot());
    if (!isCurrent())
        co_return;
    if (error) {
        // The countdown keeps its value: it belongs to the restart that is scheduled next.
        _publish(state().copyWith({.isTransportRunning = false, .lastError = error->toStdString()}));
        _log(error->toStdString());
        // The restart carries this generation, so it is dropped if another restart or dispose
        // bumps the generation first.
        if (state().role != LocalCameraRole::off)
            _scheduleTransportRestart(generation);
        co_return;
    }
    // A success resets the back-off, so the next failure waits 1000 ms again.
    _restartCount = 0;
    _restartTimer.stop();
    _countdownTimer.stop();
    _publish(state().copyWith({
        .isTransportRunning = true,
        .lastError = std::optional<std::string>(),
        .transportReconnectInMs = 0,
    }));
    // This comes after isTransportRunning is published, because _pushTransportSnapshot returns
    // early while it is false.
    _pushTransportSnapshot();
    _refreshLocalAddress();
    _log(role == LocalCameraRole::main ? "Main controller listening on LAN." : "Camera node advertising on LAN.");
}

void LocalCameraViewModel::_scheduleTransportRestart(int generation)
{
    if (_disposed || state().role == LocalCameraRole::off || generation != _transportGeneration)
        return;
    // With post-increment, the first failure after a reset waits backOffDelayMs(0) = 1000 ms, then
    // 2000 and 4000 follow.
    const std::int64_t delay = backOffDelayMs(_restartCount++);
    _publish(state().copyWith({.transportReconnectInMs = delay}));
    _restartTimer.stop();
    _countdownTimer.stop();
    _restartGeneration = generation;
    // The countdown timer subtracts 1000 from this value on each tick and publishes the remainder.
    _countdownRemainingMs = delay;
    _restartTimer.start(static_cast<int>(delay));
    _countdownTimer.start();
}

QCoro::Task<> LocalCameraViewModel::_refreshLocalAddress()
{
    QPointer<LocalCameraViewModel> self(this);
    const std::optional<QString> address = co_await _transport.primaryLanIpv4();
    // An address once learnt is kept.
    if (!self || _disposed || !address || address->toStdString() == state().localAddress)
        co_return;
    _publish(state().copyWith({.localAddress = address->toStdString()}));
}

LocalCameraNode LocalCameraViewModel::_localSnapshot() const
{
    const LocalCameraVmState& current = state();
    LocalCameraNode node;
    node.id = current.localNodeId;
    node.name = current.localNodeName;
    node.controlPort = protocol::lan::kControlPort;
    node.cameras = current.localCameras;
    // Here isPaired means this device holds a controller pairing.
    node.isPaired = current.pairedControllerId.has_value();
    // Only the paired Main learns where the camera streams.
    const auto& streamUrl = _publisherReconciler->publishedStreamUrl();
    for (LocalCameraSource& camera : node.cameras) {
        // Only device cameras are rewritten, and other kinds keep their stored URL. A device
        // camera shows the published URL only when this node is paired and that camera is the one
        // being published; otherwise its URL is blanked.
        if (camera.kind == LocalCameraSourceKind::deviceCamera)
            camera.streamUrl = node.isPaired && streamUrl && camera.id == _publisherReconciler->publishedCameraId()
                ? *streamUrl
                : std::string();
    }
    node.activeCameraId = current.localActiveCameraId;
    node.pairedControllerId = current.pairedControllerId;
    node.pairedControllerName = current.pairedControllerName;
    node.previewEnabled = current.localPreviewEnabled;
    node.liveEnabled = current.localLiveEnabled;
    node.micEnabled = current.localMicEnabled;
    node.cameraOff = current.nodeCameraOff;
    node.lastSeenMs = _now();
    return node;
}

void LocalCameraViewModel::_pushTransportSnapshot()
{
    if (!state().isTransportRunning)
        return;
    _transport.updateSnapshot(_localSnapshot());
    const LocalCameraVmState& current = state();
    // Status goes out only from a node that knows its controller's address, a non-zero port, and a
    // stored controller id and token.
    if (current.role == LocalCameraRole::node && _controllerAddress && _controllerPort != 0
        && current.pairedControllerId && current.pairedControllerToken)
        _sendNodeStatusSafe();
}

void LocalCameraViewModel::_syncTransportSnapshot()
{
    _publisherReconciler->scheduleReconcile();
    _pushTransportSnapshot();
}

QCoro::Task<> LocalCameraViewModel::retryTransport()
{
    if (_disposed || state().role == LocalCameraRole::off)
        co_return;
    co_await _restartTransport();
}

// After a resume the transport may have stopped, so it is restarted when it is not running;
// otherwise the snapshot is resent to refresh peers.
void LocalCameraViewModel::reconcileAfterResume()
{
    if (_disposed || state().role != LocalCameraRole::node)
        return;
    _publisherReconciler->scheduleReconcile();
    if (!state().isTransportRunning)
        _restartTransport();
    else
        _pushTransportSnapshot();
}

void LocalCameraViewModel::nodeAppBackgrounded()
{
    if (_disposed || state().role != LocalCameraRole::node)
        return;
    _publisherReconciler->backgrounded();
}

}  // namespace vlm::app
