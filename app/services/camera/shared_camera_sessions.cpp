/*
 * Shares open cameras between holders through ref-counted sessions. acquire reuses the live
 * session for a device or creates one with a fresh generation and posts the open to the device's
 * thread. The answer comes back on the UI thread through _onOpened, which hands the stream to the
 * session or fails it. Streams stay in the device thread's map keyed by generation, and closes are
 * posted there as well, so one device's opens and closes run in order.
 */
#include "services/camera/shared_camera_sessions.h"

#include "services/camera/camera_frame_picture.h"
#include "services/camera/resolve_camera_description.h"

#include <QCoreApplication>

namespace vlm::app {

CameraSession::CameraSession(QString key, quint64 generation) : _key(std::move(key)), _generation(generation)
{
    _converterPool.setMaxThreadCount(1);
}

// The stream itself is closed on its device's thread by the registry.
CameraSession::~CameraSession() = default;

void CameraSession::_adopt(CameraStream* stream)
{
    _stream = stream;
    connect(stream, &CameraStream::frameReady, this, [this](const CameraFrame& frame) {
        if (frame.isValid())
            _convert(frame);
    });
    connect(stream, &CameraStream::failed, this, [this](const QString& text) {
        // The signal carries the stored text, so holders get the general reason instead of a blank
        // one.
        _fail(text);
        emit sessionFailed(_errorText);
    });
}

void CameraSession::_fail(const QString& text)
{
    _errorText = text.isEmpty() ? QStringLiteral("camera error") : text;
}

void CameraSession::_convert(CameraFrame frame)
{
    if (_isConverting) {
        // Only the newest waiting frame is kept; any older one is dropped.
        _pendingFrame = std::move(frame);
        return;
    }
    _isConverting = true;
    _converterPool.start([this, frame = std::move(frame)]() {
        QImage picture = cameraFramePicture(frame);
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
    // The cameras close while the application object still stands: their media backend needs it.
    static const bool isClosedBeforeTheApplication = [] {
        qAddPostRoutine([] { instance()._threads.finish(); });
        return true;
    }();
    Q_UNUSED(isClosedBeforeTheApplication);
    return sessions;
}

std::variant<CameraSession*, CameraAcquireError> SharedCameraSessions::acquire(const QString& deviceId)
{
    const QList<CameraDeviceInfo> cameras = _backend.devices();
    if (cameras.isEmpty())
        return CameraAcquireError{QStringLiteral("noCameras"), QStringLiteral("No cameras available")};
    const CameraDeviceInfo& camera = resolveCameraDescription(cameras, deviceId);
    // value() gives null for a device with no session yet.
    CameraSession* session = _sessions.value(camera.id);
    if (session == nullptr || session->_disposed || session->hasFailed()) {
        // A failed session still held by other tiles stays theirs; new tiles get this one.
        session = new CameraSession(camera.id, ++_generation);
        _sessions.insert(camera.id, session);
        _open(session, camera);
    }
    // Counts start at zero, so the first acquirer makes it one.
    ++session->_refCount;
    return session;
}

void SharedCameraSessions::_open(CameraSession* session, const CameraDeviceInfo& camera)
{
    const quint64 generation = session->_generation;
    _opening.insert(generation, session);
    CameraBackend* backend = &_backend;
    QObject* answers = &_answers;
    // The stream stays owned by the device thread's map; only its raw pointer crosses back,
    // delivered through _answers so the reply runs on the UI thread.
    _threads.post(camera.id, [this, backend, answers, camera, generation](OpenCameraStreams& streams) {
        QString errorText;
        std::unique_ptr<CameraStream> stream = backend->open(camera, kPreviewSize, errorText);
        CameraStream* opened = stream.get();
        if (stream)
            streams[generation] = std::move(stream);
        QMetaObject::invokeMethod(answers, [this, deviceId = camera.id, generation, opened, errorText]() {
            _onOpened(deviceId, generation, opened, errorText);
        });
    });
}

void SharedCameraSessions::_onOpened(const QString& deviceId, quint64 generation, CameraStream* stream,
                                     const QString& errorText)
{
    // take() checks and removes at once: a generation missing here was removed by release while
    // the open was in flight.
    CameraSession* session = _opening.take(generation);
    if (session == nullptr) {
        // Let go while it opened: nobody may see this camera's pictures.
        if (stream != nullptr)
            _close(deviceId, generation);
        return;
    }
    if (stream == nullptr) {
        session->_fail(errorText);
        // Without a reason, each holder says it in its own words.
        emit session->sessionFailed(errorText);
        return;
    }
    session->_adopt(stream);
    // A failure between the open and the connection above is told again on the stream's thread.
    _threads.post(deviceId, [generation](OpenCameraStreams& streams) {
        const auto open = streams.find(generation);
        if (open != streams.end() && !open->second->errorText().isEmpty())
            emit open->second->failed(open->second->errorText());
    });
}

void SharedCameraSessions::_close(const QString& deviceId, quint64 generation)
{
    _threads.post(deviceId, [generation](OpenCameraStreams& streams) { streams.erase(generation); });
}

void SharedCameraSessions::release(CameraSession* session)
{
    if (session == nullptr || --session->_refCount > 0)
        return;
    session->_disposed = true;
    // The entry is removed only if it still points here, since a newer session may already have
    // replaced a failed one for the same device.
    if (_sessions.value(session->_key) == session)
        _sessions.remove(session->_key);
    // A camera still opening is closed when its answer comes.
    if (_opening.remove(session->_generation) == 0 && session->_stream != nullptr)
        _close(session->_key, session->_generation);
    // The session's pool is destroyed with it, and its destructor waits for a running conversion.
    delete session;
}

}  // namespace vlm::app
