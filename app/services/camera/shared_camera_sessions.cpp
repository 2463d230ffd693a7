#include "services/camera/shared_camera_sessions.h"

#include "services/camera/camera_frame_unpacking.h"
#include "services/camera/resolve_camera_description.h"

namespace vlm::app {

namespace {

QImage toPicture(const CameraFrame& cameraFrame)
{
    const CameraFrame frame = unpackedFrame(cameraFrame);
    if (!frame.isValid())
        return {};
    switch (frame.format) {
    case CameraFrame::Format::rgb:
        return QImage(reinterpret_cast<const uchar*>(frame.planes[0].constData()), frame.width, frame.height,
                      frame.rowBytes[0], QImage::Format_RGB888)
            .copy();
    case CameraFrame::Format::bgra:
        return QImage(reinterpret_cast<const uchar*>(frame.planes[0].constData()), frame.width, frame.height,
                      frame.rowBytes[0], QImage::Format_RGB32)
            .copy();
    case CameraFrame::Format::videoFrame:
        return {};
    case CameraFrame::Format::yuv420:
        break;
    }
    // Previews draw the luma-and-chroma planes through a cheap nearest-sample conversion.
    QImage picture(frame.width, frame.height, QImage::Format_RGB32);
    const auto* y0 = reinterpret_cast<const std::uint8_t*>(frame.planes[0].constData());
    const auto* u0 = reinterpret_cast<const std::uint8_t*>(frame.planes[1].constData());
    const auto* v0 = reinterpret_cast<const std::uint8_t*>(frame.planes[2].constData());
    for (int y = 0; y < frame.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < frame.width; ++x) {
            const int luma = y0[y * frame.rowBytes[0] + x];
            const int u = u0[(y / 2) * frame.rowBytes[1] + x / 2] - 128;
            const int v = v0[(y / 2) * frame.rowBytes[2] + x / 2] - 128;
            row[x] = qRgb(std::clamp(luma + (91881 * v >> 16), 0, 255),
                          std::clamp(luma - ((22554 * u + 46802 * v) >> 16), 0, 255),
                          std::clamp(luma + (116130 * u >> 16), 0, 255));
        }
    }
    return picture;
}

}  // namespace

CameraSession::CameraSession(QString key, std::unique_ptr<CameraStream> stream)
    : _key(std::move(key)), _stream(std::move(stream))
{
    _converterPool.setMaxThreadCount(1);
    connect(_stream.get(), &CameraStream::frameReady, this, [this](const CameraFrame& frame) {
        if (frame.isValid())
            _convert(frame);
    });
    connect(_stream.get(), &CameraStream::failed, this, [this](const QString& text) {
        _errorText = text.isEmpty() ? QStringLiteral("camera error") : text;
        emit sessionFailed(_errorText);
    });
}

CameraSession::~CameraSession()
{
    // The camera stops before the pool waits, so no frame arrives while it does.
    _stream.reset();
}

void CameraSession::_convert(CameraFrame frame)
{
    if (_isConverting) {
        _pendingFrame = std::move(frame);
        return;
    }
    _isConverting = true;
    _converterPool.start([this, frame = std::move(frame)]() {
        QImage picture = toPicture(frame);
        QMetaObject::invokeMethod(
            this, [this, picture = std::move(picture)]() mutable { _onConverted(std::move(picture)); },
            Qt::QueuedConnection);
    });
}

void CameraSession::_onConverted(QImage picture)
{
    _isConverting = false;
    if (!picture.isNull()) {
        _latestPicture = std::move(picture);
        emit pictureChanged();
    }
    if (_pendingFrame.isValid())
        _convert(std::exchange(_pendingFrame, {}));
}

SharedCameraSessions::SharedCameraSessions(CameraBackend& backend) : _backend(backend) {}

SharedCameraSessions& SharedCameraSessions::instance()
{
    static SharedCameraSessions sessions(systemCameraBackend());
    return sessions;
}

std::variant<CameraSession*, CameraAcquireError> SharedCameraSessions::acquire(const QString& deviceId)
{
    const QList<CameraDeviceInfo> cameras = _backend.devices();
    if (cameras.isEmpty())
        return CameraAcquireError{QStringLiteral("noCameras"), QStringLiteral("No cameras available")};
    const CameraDeviceInfo& camera = resolveCameraDescription(cameras, deviceId);
    CameraSession* session = _sessions.value(camera.id);
    if (session == nullptr || session->_disposed || session->hasFailed()) {
        QString errorText;
        std::unique_ptr<CameraStream> stream = _backend.open(camera, kPreviewSize, errorText);
        if (!stream)
            return CameraAcquireError{QStringLiteral("cameraOpen"), errorText};
        // A failed session still held by other tiles stays theirs; new tiles get this one.
        session = new CameraSession(camera.id, std::move(stream));
        _sessions.insert(camera.id, session);
    }
    ++session->_refCount;
    return session;
}

void SharedCameraSessions::release(CameraSession* session)
{
    if (session == nullptr || --session->_refCount > 0)
        return;
    session->_disposed = true;
    if (_sessions.value(session->_key) == session)
        _sessions.remove(session->_key);
    delete session;
}

}  // namespace vlm::app
