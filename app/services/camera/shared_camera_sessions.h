#pragma once

#include "services/camera/camera_backend.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>
#include <variant>

namespace vlm::app {

// One open camera shown by any number of tiles: the camera delivers each frame once and every
// holder draws the same picture.
class CameraSession : public QObject {
    Q_OBJECT
public:
    CameraSession(QString key, std::unique_ptr<CameraStream> stream);

    const QString& key() const { return _key; }
    // The newest frame as a picture, converted when first asked for.
    const QImage& latestPicture();
    bool hasFailed() const { return !_errorText.isEmpty(); }
    const QString& errorText() const { return _errorText; }

signals:
    void pictureChanged();
    void sessionFailed(const QString& errorText);

private:
    friend class SharedCameraSessions;
    QString _key;
    std::unique_ptr<CameraStream> _stream;
    CameraFrame _latestFrame;
    QImage _latestPicture;
    bool _isPictureCurrent = false;
    QString _errorText;
    int _refCount = 0;
    bool _disposed = false;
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
