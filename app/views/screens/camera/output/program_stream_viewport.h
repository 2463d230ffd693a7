#pragma once

#include "models/camera/local_camera_source.h"
#include "models/camera/local_camera_stream_profile.h"

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace vlm::app {

class NetworkVideoSource;
class StatusChip;

// What a monitor tile asks of its viewport.
struct StreamViewportConfig {
    bool isProgram = false;
    // The source runs now: the video plays, snapshots refresh, the device camera opens.
    bool active = false;
    std::optional<LocalCameraSource> camera;
    QString nodeName;
    QString title;
    bool isLocal = false;
    bool canWatch = false;
    QString statusLabel;
    QColor accent;
    bool operator==(const StreamViewportConfig&) const = default;
};

// The picture inside a camera monitor, at 16:9. Every picture comes from the process's shared
// sources (MJPEG, network video, device camera sessions), so monitors, dock, multiview and
// program showing one address hold one connection. A new configuration updates the shown view
// in place; playback is synchronised again only when the camera's id, address or device, or
// active, isProgram, isLocal or canWatch changed.
class ProgramStreamViewport : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSnapshotRefreshMs = 2000;
    static inline const QString kSnapshotParameter = QStringLiteral("velmorant_snapshot");

    enum class View { deviceCamera, deviceSignal, badge, invalid, unsupported, snapshot, motionJpeg, video };

    explicit ProgramStreamViewport(StreamViewportConfig config, QWidget* parent = nullptr);
    ~ProgramStreamViewport() override;

    void setConfig(StreamViewportConfig config);
    const StreamViewportConfig& config() const { return _config; }

    View view() const { return _view; }
    QWidget* content() const { return _content; }
    const QString& error() const { return _error; }
    const QString& activeUrl() const { return _activeUrl; }
    NetworkVideoSource* player() const { return _controller.get(); }
    int snapshotTick() const { return _snapshotTick; }
    bool isSnapshotRefreshing() const { return _snapshotTimer.isActive(); }
    QString snapshotUrl() const;
    // How often playback was synchronised; a change of label or colour never counts.
    int synchronisations() const { return _synchronisations; }

    // The address with "velmorant_snapshot" set to tick where it stands, or added after the
    // other query items, which keep their order and spelling; a text that is no URI gets
    // "?velmorant_snapshot=<tick>" appended as it is.
    static QString snapshotUrlFor(const QString& url, int tick);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _streamUrl() const;
    LocalCameraStreamProfile _profile() const;
    bool _isDeviceCameraWithoutUrl() const;
    static bool _syncKeysDiffer(const StreamViewportConfig& before, const StreamViewportConfig& after);
    void _syncPlayback();
    void _syncVideo(const QString& url);
    void _onPlayerStatus(const QString& url);
    void _clearController();
    void _startSnapshotRefresh();
    void _stopSnapshotRefresh();
    void _onSnapshotTick();
    View _pickView() const;
    void _build();
    void _replaceContent(QWidget* content, View view);
    void _placeChildren();

    StreamViewportConfig _config;
    std::shared_ptr<NetworkVideoSource> _controller;
    QString _error;
    QString _activeUrl;
    QTimer _snapshotTimer;
    int _snapshotTick = 0;
    int _synchronisations = 0;
    View _view = View::badge;
    QWidget* _content = nullptr;
    StatusChip* _chip = nullptr;
};

}  // namespace vlm::app
