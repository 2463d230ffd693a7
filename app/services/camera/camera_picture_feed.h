#pragma once

#include "services/camera/camera_backend.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace vlm::app {

// The newest picture of one open camera for a view to draw: frames become pictures on a
// worker, one at a time; a frame that arrives meanwhile waits, and a newer one replaces it.
class CameraPictureFeed : public QObject {
    Q_OBJECT
public:
    explicit CameraPictureFeed(QObject* parent = nullptr);
    ~CameraPictureFeed() override;

    // Follows that camera from now on, or none; the last picture goes with the old camera.
    void follow(CameraStream* camera);
    CameraStream* camera() const { return _camera; }
    // Null until the followed camera's first frame has been converted.
    const QImage& picture() const { return _picture; }

signals:
    void pictureChanged();

private:
    void _convert(CameraFrame frame);
    void _onConverted(QImage picture, int generation);

    QPointer<CameraStream> _camera;
    QMetaObject::Connection _frames;
    CameraFrame _pendingFrame;
    bool _isConverting = false;
    int _generation = 0;
    QImage _picture;
    // Last: destroyed first, so no conversion outlives the feed.
    QThreadPool _converterPool;
};

}  // namespace vlm::app
