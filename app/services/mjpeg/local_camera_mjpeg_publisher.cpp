/*
 * Serializes start and stop as numbered turns. Each call takes a ticket from _nextTurn and waits
 * on _turnEnded until _currentTurn reaches it, so the locked bodies never interleave across their
 * co_awaits. _generation goes up at each open, stop and destruction. Frame handlers, queued encode
 * results and the awaited LAN address compare their captured value against it, so work for an
 * earlier camera is dropped. Frames are throttled by time, encoded one at a time on a
 * single-thread pool, and handed back on the publisher's thread to the HTTP server.
 */
#include "services/mjpeg/local_camera_mjpeg_publisher.h"

#include "services/camera/resolve_camera_description.h"
#include "services/mjpeg/jpeg_encoder.h"

#include <qcoro/qcorosignal.h>

namespace vlm::app {

LocalCameraMjpegPublisher::LocalCameraMjpegPublisher(CameraBackend& backend, LanAddressSource lanAddress,
                                                     QObject* parent)
    : QObject(parent), _backend(backend), _lanAddress(std::move(lanAddress))
{
    _clock.start();
    // A single worker thread, together with _isEncoding, keeps at most one encode in flight.
    _encoderPool.setMaxThreadCount(1);
}

LocalCameraMjpegPublisher::~LocalCameraMjpegPublisher()
{
    // Raised first so frames still delivered before the controller goes are ignored. waitForDone
    // then lets a running encode finish before the members go.
    ++_generation;
    _encoderPool.waitForDone();
    _controller.reset();
    _server.stop();
}

QCoro::Task<> LocalCameraMjpegPublisher::_waitForTurn()
{
    // Tickets follow call order: a start and then a stop get turns 0 and 1, and the stop waits
    // until the start's _endTurn moves _currentTurn to 1.
    const int turn = _nextTurn++;
    // Every waiter wakes on each _turnEnded; only the one holding the current number goes on.
    while (turn != _currentTurn)
        co_await qCoro(this, &LocalCameraMjpegPublisher::_turnEnded);
}

void LocalCameraMjpegPublisher::_endTurn()
{
    ++_currentTurn;
    emit _turnEnded();
}

QCoro::Task<std::optional<QString>> LocalCameraMjpegPublisher::start(QString deviceId)
{
    co_await _waitForTurn();
    std::optional<QString> result = co_await _startLocked(std::move(deviceId));
    _endTurn();
    co_return result;
}

QCoro::Task<> LocalCameraMjpegPublisher::stop()
{
    co_await _waitForTurn();
    _stopLocked();
    _endTurn();
}

void LocalCameraMjpegPublisher::setPairedControllerAddress(std::optional<QHostAddress> address)
{
    _server.setPairedControllerAddress(std::move(address));
}

QCoro::Task<std::optional<QString>> LocalCameraMjpegPublisher::_startLocked(QString deviceId)
{
    // The running stream is reused only when it is for the same device, the camera reports no
    // error and the server is still listening.
    if (_streamUrl && _deviceId == deviceId && _controller && _controller->errorText().isEmpty() &&
        _server.isListening())
        // A copy: the task library moves from an lvalue given to co_return.
        co_return std::optional<QString>(_streamUrl);
    // In every other case, whatever is running is torn down before the camera is opened again.
    _stopLocked();
    const std::optional<CameraDeviceInfo> camera = _resolveCamera(deviceId);
    if (!camera) {
        _lastError = QStringLiteral("camera-not-found");
        co_return std::nullopt;
    }
    QString errorText;
    _controller = _backend.open(*camera, kPresetSize, errorText);
    if (!_controller) {
        _lastError = errorText.isEmpty() ? QStringLiteral("camera-not-found") : errorText;
        co_return std::nullopt;
    }
    // The new generation retires the frame lambdas of earlier cameras.
    const int generation = ++_generation;
    connect(_controller.get(), &CameraStream::frameReady, this, [this, generation](const CameraFrame& frame) {
        if (generation == _generation)
            _onFrame(frame);
    });
    emit controllerInUseChanged(_controller.get());

    // Any free port (0) is tried only when the preferred port is taken; other bind failures end
    // the start.
    MjpegHttpServer::StartResult bound = _server.start(_preferredPort);
    if (!bound.port && bound.addressInUse)
        bound = _server.start(0);
    if (!bound.port) {
        _lastError = bound.errorText;
        _stopLocked();
        co_return std::nullopt;
    }
    const std::optional<QString> address = co_await _lanAddress();
    // A changed generation means this start was superseded while the address was awaited, so it
    // returns without touching the state.
    if (generation != _generation)
        co_return std::nullopt;
    if (!address || address->isEmpty()) {
        _lastError = QStringLiteral("no-lan-address");
        _stopLocked();
        co_return std::nullopt;
    }
    _deviceId = deviceId;
    _streamUrl = QStringLiteral("http://%1:%2/stream.mjpeg").arg(*address).arg(*bound.port);
    _lastError.reset();
    co_return std::optional<QString>(_streamUrl);
}

void LocalCameraMjpegPublisher::_stopLocked()
{
    ++_generation;
    // The controller is moved out first, so controllerInUse() already returns null when listeners
    // hear nullptr. The stream itself is destroyed only after the signal.
    std::unique_ptr<CameraStream> controller = std::move(_controller);
    _deviceId.reset();
    _streamUrl.reset();
    if (controller)
        emit controllerInUseChanged(nullptr);
    controller.reset();
    _server.stop();
}

std::optional<CameraDeviceInfo> LocalCameraMjpegPublisher::_resolveCamera(const QString& deviceId)
{
    // The device list is fetched once and cached; an empty list is fetched again on the next call.
    if (_cachedCameras.isEmpty())
        _cachedCameras = _backend.devices();
    if (_cachedCameras.isEmpty())
        return std::nullopt;
    return resolveCameraDescription(_cachedCameras, deviceId);
}

void LocalCameraMjpegPublisher::_onFrame(const CameraFrame& frame)
{
    // One frame a second without viewers and eight with them, which is a minimum gap of 1000 ms or
    // 125 ms.
    const int rate = _server.streamClientCount() == 0 ? 1 : kFramesPerSecondWithViewers;
    if (_isEncoding)
        return;
    const qint64 now = _clock.elapsed();
    // A value of 0 means no frame has been taken yet, so the first valid frame always passes.
    if (_lastFrameTakenMs != 0 && now - _lastFrameTakenMs < 1000 / rate)
        return;
    if (!frame.isValid())
        return;
    _isEncoding = true;
    _lastFrameTakenMs = now;
    const int generation = _generation;
    _encoderPool.start([this, frame, generation]() {
        QByteArray jpeg = JpegEncoder::encode(frame, kJpegQuality);
        // The JPEG is posted back to the publisher's thread, where the server and the generation
        // are read.
        QMetaObject::invokeMethod(
            this, [this, jpeg = std::move(jpeg), generation]() mutable { _publishEncoded(std::move(jpeg), generation); },
            Qt::QueuedConnection);
    });
}

void LocalCameraMjpegPublisher::_publishEncoded(QByteArray jpeg, int generation)
{
    // Cleared for every result, stale ones included, so the next frame can be encoded.
    _isEncoding = false;
    if (generation == _generation && !jpeg.isEmpty())
        _server.addFrame(std::move(jpeg));
}

}  // namespace vlm::app
