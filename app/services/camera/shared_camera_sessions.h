#pragma once

#include "services/camera/camera_backend.h"
#include "services/camera/camera_device_threads.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <variant>

namespace vlm::app {

// One open camera shown by any number of tiles: the camera delivers each frame once and every
// holder draws the same picture. The camera opens on its device's thread; until it has, the
// session has no picture, and a failed open fails the session. Frames become pictures on a
// worker, one at a time; a frame that arrives meanwhile waits, and a newer one replaces it.
class CameraSession : public QObject {
    Q_OBJECT
public:
    CameraSession(QString key, quint64 generation);
    ~CameraSession() override;

    const QString& key() const { return _key; }
    // The newest converted picture; null until the first frame is converted.
    const QImage& latestPicture() const { return _latestPicture; }
    bool hasFailed() const { return !_errorText.isEmpty(); }
    const QString& errorText() const { return _errorText; }

signals:
    void pictureChanged();
    void sessionFailed(const QString& errorText);

private:
    friend class SharedCameraSessions;
    // The stream lives on its device's thread; its signals come here queued.
    void _adopt(CameraStream* stream);
    // Keeps the reason, or a general one.
    void _fail(const QString& text);
    void _convert(CameraFrame frame);
    void _onConverted(QImage picture);

    QString _key;
    // Tells this session's open from an earlier or later one of the same device.
    quint64 _generation = 0;
    CameraStream* _stream = nullptr;
    CameraFrame _pendingFrame;
    bool _isConverting = false;
    QImage _latestPicture;
    QString _errorText;
    int _refCount = 0;
    bool _disposed = false;
    // Last: destroyed first, so no conversion outlives the session.
    QThreadPool _converterPool;
};

struct CameraAcquireError {
    // "noCameras" when the system lists no camera at all.
    QString code;
    QString description;
};

// The process-wide registry of open cameras, keyed by device id (not the description: identical
// webcams share one description). Acquire and release run on the UI thread and return at once;
// the opens and closes they start run on the device's thread in order, so a camera is never
// opened twice at once nor reopened before its previous stream is closed. An open that ends
// after its session was let go (the tile moved on to another camera, or away) is closed again
// and never reaches a newer session.
class SharedCameraSessions {
public:
    static constexpr QSize kPreviewSize{1280, 720};

    explicit SharedCameraSessions(CameraBackend& backend);

    static SharedCameraSessions& instance();

    std::variant<CameraSession*, CameraAcquireError> acquire(const QString& deviceId);
    // Every successful acquire is matched by exactly one release.
    void release(CameraSession* session);
    int openSessionCount() const { return static_cast<int>(_sessions.size()); }

private:
    void _open(CameraSession* session, const CameraDeviceInfo& camera);
    void _onOpened(const QString& deviceId, quint64 generation, CameraStream* stream, const QString& errorText);
    void _close(const QString& deviceId, quint64 generation);

    CameraBackend& _backend;
    QHash<QString, CameraSession*> _sessions;
    // Sessions whose camera is still opening, by generation.
    QHash<quint64, CameraSession*> _opening;
    quint64 _generation = 0;
    // Receives the opens' answers on the UI thread; outlives the threads, which end first.
    QObject _answers;
    CameraDeviceThreads _threads;
};

}  // namespace vlm::app
