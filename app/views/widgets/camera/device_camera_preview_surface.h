#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vlm::app {

class CameraSession;
class SharedCameraSessions;

// A tile that shows one of this PC's cameras. It holds the shared session of its camera while
// it is on screen and active, so every tile of one camera draws from one open device, and a
// hidden or minimised window closes the camera.
class DeviceCameraPreviewSurface : public QWidget {
    Q_OBJECT
public:
    // errorText is the creator's wording for "no camera at all".
    DeviceCameraPreviewSurface(QString deviceId, QString errorText, QColor accent,
                               SharedCameraSessions& sessions, QWidget* parent = nullptr);
    ~DeviceCameraPreviewSurface() override;

    void setDeviceId(QString deviceId);
    void setActive(bool active);
    bool isActive() const { return _active; }
    // The error the tile shows, or empty.
    const QString& shownError() const { return _error; }
    CameraSession* session() const { return _session; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _init();
    void _releaseSession();

    QString _deviceId;
    QString _errorText;
    QColor _accent;
    SharedCameraSessions& _sessions;
    CameraSession* _session = nullptr;
    QString _error;
    bool _active = true;
};

}  // namespace vlm::app
