#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vlm::app {

class CameraSession;
class DeviceCameraSignalSurface;
class SharedCameraSessions;
class TinyBadge;

// A tile that shows one of this PC's cameras. It holds the shared session of its camera while
// it is on screen and active, so every tile of one camera draws from one open device; a hidden
// or minimised window counts as the background and lets the camera go. Without a picture it
// shows the signal placeholder: idle, opening, or the failure.
class DeviceCameraPreviewSurface : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        // A camera's id or name, or a facing word ("front", "back", "rear").
        QString deviceId;
        QString title;
        bool active = true;
        QColor accent;
        QString loadingText;
        // The creator's wording for a camera that cannot be opened without a better reason,
        // and for no camera at all.
        QString errorText;
        QString idleText;
        bool showTitle = true;
    };

    static constexpr QRgb kErrorAccent = 0xFFFF6B6B;
    static constexpr QRgb kIdleAccent = 0xFF6B6F84;
    static constexpr int kBadgeInset = 8;

    DeviceCameraPreviewSurface(Settings settings, SharedCameraSessions& sessions, QWidget* parent = nullptr);
    ~DeviceCameraPreviewSurface() override;

    void setSettings(Settings settings);
    const Settings& settings() const { return _settings; }
    // The error the tile shows, or empty.
    const QString& shownError() const { return _error; }
    CameraSession* session() const { return _session; }
    // True while the camera's picture fills the tile.
    bool isLive() const;
    const DeviceCameraSignalSurface& placeholder() const { return *_placeholder; }
    const TinyBadge& badge() const { return *_badge; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _init();
    void _releaseSession();
    // Puts the placeholder or the picture and badge in step with the state.
    void _refresh();
    // The placeholder fills the tile; the badge sits in its bottom right corner.
    void _layoutChildren();

    Settings _settings;
    SharedCameraSessions& _sessions;
    CameraSession* _session = nullptr;
    QString _error;
    bool _paused = false;
    DeviceCameraSignalSurface* _placeholder;
    TinyBadge* _badge;
};

}  // namespace vlm::app
