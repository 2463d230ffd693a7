#pragma once

#include "services/camera/camera_backend.h"
#include "services/mjpeg/mjpeg_http_server.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QThreadPool>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vlm::app {

// Serves this node's camera to its paired Main: opens the camera, takes a frame a second
// (eight a second while a viewer watches), encodes it to JPEG on a worker, one at a time, and
// hands the newest JPEG to the HTTP server. Starts and stops run one after the other in call
// order.
class LocalCameraMjpegPublisher : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPreferredPort = 47502;
    static constexpr int kFramesPerSecondWithViewers = 8;
    static constexpr int kJpegQuality = 60;
    // The medium preset: the stream's size whatever the camera could give.
    static constexpr QSize kPresetSize{640, 480};

    using LanAddressSource = std::function<QCoro::Task<std::optional<QString>>()>;

    LocalCameraMjpegPublisher(CameraBackend& backend, LanAddressSource lanAddress, QObject* parent = nullptr);
    ~LocalCameraMjpegPublisher() override;

    // The stream address, or none with the reason in lastError().
    QCoro::Task<std::optional<QString>> start(QString deviceId);
    QCoro::Task<> stop();

    const std::optional<QString>& streamUrl() const { return _streamUrl; }
    const std::optional<QString>& lastError() const { return _lastError; }
    CameraStream* controllerInUse() const { return _controller.get(); }
    MjpegHttpServer& server() { return _server; }
    void setPairedControllerAddress(std::optional<QHostAddress> address);
    quint16 preferredPort() const { return _preferredPort; }
    // Tests take the preferred port out of the way of other programs.
    void setPreferredPort(quint16 port) { _preferredPort = port; }

signals:
    void controllerInUseChanged(vlm::app::CameraStream* controller);
    // The start and stop chain moved on; only the chain listens.
    void _turnEnded();

private:
    QCoro::Task<> _waitForTurn();
    void _endTurn();
    QCoro::Task<std::optional<QString>> _startLocked(QString deviceId);
    void _stopLocked();
    std::optional<CameraDeviceInfo> _resolveCamera(const QString& deviceId);
    void _onFrame(const CameraFrame& frame);
    void _publishEncoded(QByteArray jpeg, int generation);

    MjpegHttpServer _server;
    CameraBackend& _backend;
    LanAddressSource _lanAddress;
    quint16 _preferredPort = kPreferredPort;
    std::unique_ptr<CameraStream> _controller;
    std::optional<QString> _deviceId;
    std::optional<QString> _streamUrl;
    std::optional<QString> _lastError;
    bool _isEncoding = false;
    qint64 _lastFrameTakenMs = 0;
    QElapsedTimer _clock;
    QList<CameraDeviceInfo> _cachedCameras;
    int _nextTurn = 0;
    int _currentTurn = 0;
    int _generation = 0;
    // Last: destroyed first, so no encode outlives the publisher.
    QThreadPool _encoderPool;
};

}  // namespace vlm::app
