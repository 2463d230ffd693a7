/*
 * Drives the MJPEG publisher from the view model state. Each scheduleReconcile takes a numbered
 * turn, and the turns run one at a time in the order they were taken. A turn stops the publisher
 * when shouldPublish is false, or starts it for the local active camera. It records the URL and
 * camera id and calls pushSnapshot only when they change. A failed start arms the single-shot
 * timer, which schedules one more turn.
 */
#include "viewmodels/camera/local_camera_publisher_reconciler.h"

#include "services/mjpeg/local_camera_mjpeg_publisher.h"

#include <qcoro/qcorosignal.h>

namespace vlm::app {

LocalCameraPublisherReconciler::LocalCameraPublisherReconciler(LocalCameraMjpegPublisher& publisher, Hooks hooks,
                                                               QObject* parent)
    : QObject(parent), _publisher(publisher), _hooks(std::move(hooks))
{
    _retryTimer.setSingleShot(true);
    _retryTimer.setInterval(kRetryDelayMs);
    connect(&_retryTimer, &QTimer::timeout, this, [this]() {
        if (!_disposed)
            scheduleReconcile();
    });
}

bool LocalCameraPublisherReconciler::shouldPublish(const LocalCameraVmState& state)
{
    const LocalCameraSource* camera = state.localActiveCamera();
    return state.role == LocalCameraRole::node && state.roleChosenThisLaunch && !state.nodeCameraOff &&
           camera != nullptr && camera->kind == LocalCameraSourceKind::deviceCamera;
}

void LocalCameraPublisherReconciler::scheduleReconcile()
{
    if (_disposed)
        return;
    // Each turn waits on _turnEnded until _currentTurn reaches it. For example, if turns 0 and 1
    // are taken together, turn 1 waits until turn 0 finishes and moves _currentTurn to 1.
    [](LocalCameraPublisherReconciler* self) -> QCoro::Task<> {
        const int turn = self->_nextTurn++;
        while (turn != self->_currentTurn)
            co_await qCoro(self, &LocalCameraPublisherReconciler::_turnEnded);
        co_await self->_reconcile();
        ++self->_currentTurn;
        emit self->_turnEnded();
    }(this);
}

QCoro::Task<> LocalCameraPublisherReconciler::_reconcile()
{
    if (_disposed)
        co_return;
    // This turn supersedes any pending retry, so the timer is stopped.
    _retryTimer.stop();
    const LocalCameraVmState& current = _hooks.state();
    if (!shouldPublish(current)) {
        _lastLoggedError.reset();
        // With nothing published and the publisher idle, the turn returns without stopping
        // anything or pushing a snapshot.
        if (!_publishedStreamUrl && !_publisher.streamUrl())
            co_return;
        _publishedStreamUrl.reset();
        _publishedCameraId.reset();
        co_await _publisher.stop();
        if (!_disposed)
            _hooks.pushSnapshot();
        co_return;
    }
    const LocalCameraSource camera = *current.localActiveCamera();
    const std::optional<QString> address = co_await _publisher.start(QString::fromStdString(camera.deviceId));
    // If dispose came during the start, the stream that just started is stopped again.
    if (_disposed) {
        co_await _publisher.stop();
        co_return;
    }
    if (!address) {
        const std::string error = _publisher.lastError().value_or(QString()).toStdString();
        if (error != _lastLoggedError) {
            _lastLoggedError = error;
            _hooks.log("Camera publish failed (" + error + "); retrying.");
        }
        _retryTimer.start();
    } else {
        _lastLoggedError.reset();
    }
    const std::optional<std::string> url = address ? std::optional<std::string>(address->toStdString()) : std::nullopt;
    const std::optional<std::string> cameraId = address ? std::optional<std::string>(camera.id) : std::nullopt;
    // A failed start after a success clears both values, which counts as a change and pushes a
    // snapshot.
    const bool changed = url != _publishedStreamUrl || cameraId != _publishedCameraId;
    _publishedStreamUrl = url;
    _publishedCameraId = cameraId;
    if (changed)
        _hooks.pushSnapshot();
}

void LocalCameraPublisherReconciler::backgrounded()
{
    if (_disposed)
        return;
    _retryTimer.stop();
    _publishedStreamUrl.reset();
    _publishedCameraId.reset();
    // The stop is not awaited, and the cleared URL is pushed at once.
    _publisher.stop();
    _hooks.pushSnapshot();
}

void LocalCameraPublisherReconciler::dispose()
{
    _disposed = true;
    _retryTimer.stop();
    _publisher.stop();
}

}  // namespace vlm::app
