/*
 * Turns the frames of one followed camera into pictures for a view. Each valid frame goes to
 * _convert, which runs at most one conversion on a single-thread pool and keeps later frames in
 * one pending slot. The worker posts its picture back to this object's thread, where _onConverted
 * stores it, signals, and starts the pending frame. A generation counter bumped by follow() marks
 * results of an earlier camera so they are dropped on arrival.
 */
#include "services/camera/camera_picture_feed.h"

#include "services/camera/camera_frame_picture.h"

namespace vlm::app {

CameraPictureFeed::CameraPictureFeed(QObject* parent) : QObject(parent)
{
    _converterPool.setMaxThreadCount(1);
}

CameraPictureFeed::~CameraPictureFeed()
{
    // New frames are cut off first, so none starts a job while the pool drains.
    disconnect(_frames);
    _converterPool.waitForDone();
}

void CameraPictureFeed::follow(CameraStream* camera)
{
    if (camera == _camera)
        return;
    disconnect(_frames);
    // Conversions still running for the old camera carry the old generation, and _onConverted
    // discards their pictures.
    ++_generation;
    _camera = camera;
    _pendingFrame = {};
    const bool hadPicture = !_picture.isNull();
    _picture = {};
    if (camera != nullptr) {
        _frames = connect(camera, &CameraStream::frameReady, this, [this](const CameraFrame& frame) {
            if (frame.isValid())
                _convert(frame);
        });
    }
    if (hadPicture)
        emit pictureChanged();
}

void CameraPictureFeed::_convert(CameraFrame frame)
{
    if (_isConverting) {
        _pendingFrame = std::move(frame);
        return;
    }
    _isConverting = true;
    const int generation = _generation;
    _converterPool.start([this, frame = std::move(frame), generation]() {
        QImage picture = cameraFramePicture(frame);
        QMetaObject::invokeMethod(
            this,
            [this, picture = std::move(picture), generation]() mutable { _onConverted(std::move(picture), generation); },
            Qt::QueuedConnection);
    });
}

void CameraPictureFeed::_onConverted(QImage picture, int generation)
{
    _isConverting = false;
    // A null picture from a failed conversion leaves the previous picture shown.
    if (generation == _generation && !picture.isNull()) {
        _picture = std::move(picture);
        emit pictureChanged();
    }
    if (_pendingFrame.isValid())
        _convert(std::exchange(_pendingFrame, {}));
}

}  // namespace vlm::app
