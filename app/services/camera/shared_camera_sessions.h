#pragma once

#include "services/camera/camera_backend.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <variant>

namespace vlm::app {

// One open camera shown by any number of tiles: the camera delivers each frame once and every
// holder draws the same picture. Frames become pictures on a worker, one at a time; a frame that
// arrives meanwhile waits, and a newer one replaces it.
class CameraSession : public QObject {
    Q_OBJECT
public:
    CameraSession(QString key, std::unique_ptr<CameraStream> stream);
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
    void _convert(CameraFrame frame);
    void _onConverted(QImage picture);

    QString _key;
    std::unique_ptr<CameraStream> _stream;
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
// webcams share one description). Acquire and release run on the UI thread, each to its end,
// so a camera is never opened twice at once nor reopened before its previous stream is closed.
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
    CameraBackend& _backend;
    QHash<QString, CameraSession*> _sessions;
};

}  // namespace vlm::app
