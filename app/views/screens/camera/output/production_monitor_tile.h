#pragma once

#include "models/camera/local_camera_node.h"
#include "models/camera/local_camera_source.h"
#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace vlm::app {

class ElidedLabel;
class ProgramStreamViewport;
class StatusChip;
class UrlRow;

// What a monitor tile shows.
struct MonitorTileConfig {
    QString title;
    GlyphIcon::Kind icon = GlyphIcon::Kind::videocam;
    std::optional<LocalCameraNode> node;
    std::optional<LocalCameraSource> camera;
    bool isLocal = false;
    bool highlighted = false;
    bool isProgram = false;
    bool active = false;
    bool canWatch = false;
    QString statusLabel;
    QColor accent;
    QString emptyText;
    bool operator==(const MonitorTileConfig&) const = default;
};

// One camera monitor: a head with the status chip, the 16:9 picture, the node and camera names,
// and the camera's address or why it has none. A new configuration updates it in place.
class ProductionMonitorTile : public QWidget {
    Q_OBJECT
public:
    explicit ProductionMonitorTile(MonitorTileConfig config, QWidget* parent = nullptr);
    void setConfig(MonitorTileConfig config);
    const MonitorTileConfig& config() const { return _config; }
    ProgramStreamViewport* viewport() const { return _viewport; }
    QString caption() const;
    // The device-camera or missing-address line, empty while hidden.
    QString sourceLine() const;
    UrlRow* urlRow() const { return _urlRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _apply();

    MonitorTileConfig _config;
    QLabel* _icon;
    QLabel* _title;
    StatusChip* _chip;
    ProgramStreamViewport* _viewport;
    ElidedLabel* _caption;
    ElidedLabel* _sourceLine;
    UrlRow* _urlRow;
};

}  // namespace vlm::app
