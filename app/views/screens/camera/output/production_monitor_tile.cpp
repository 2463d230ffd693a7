/*
 * Shows one production monitor as a card: a header with icon, title and status chip, a stream
 * viewport, a caption, and either the stream URL or a line saying where the picture comes from.
 * Everything shown derives from one MonitorTileConfig. setConfig ignores an equal config;
 * otherwise _apply rewrites every child from it and schedules a repaint. paintEvent draws the
 * card, whose left bar takes the accent only while the tile is highlighted.
 */
#include "views/screens/camera/output/production_monitor_tile.h"

#include "models/camera/camera_text.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/output/camera_card_painting.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/screens/camera/output/program_stream_viewport.h"
#include "views/screens/camera/output/url_row.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/isolated_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Plain text so node and camera names are never read as markup; the full text stays readable
// through fullText.
ElidedLabel* plainLine(QWidget* parent, const QString& styleSheet)
{
    auto* label = new ElidedLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(styleSheet);
    return label;
}

}  // namespace

ProductionMonitorTile::ProductionMonitorTile(MonitorTileConfig config, QWidget* parent)
    : QWidget(parent), _config(std::move(config))
{
    auto* column = new QVBoxLayout(this);
    // The left margin leaves room for the painted bar: 3 + 10 = 13 pixels.
    column->setContentsMargins(CameraCardPainting::kBarWidth + 10, 10, 10, 10);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    _icon = new QLabel(this);
    head->addWidget(_icon);
    _title = new QLabel(this);
    _title->setTextFormat(Qt::PlainText);
    _title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    head->addWidget(_title, 1);
    _chip = new StatusChip(QString(), CameraPalette::kMuted, this);
    head->addWidget(_chip);
    column->addLayout(head);
    // Starts with an empty viewport config; the _apply at the end of the constructor fills it.
    _viewport = new ProgramStreamViewport({}, this);
    column->addWidget(_viewport);
    _caption = plainLine(this, QStringLiteral("font-weight: 600;"));
    column->addWidget(_caption);
    _sourceLine = plainLine(this, QStringLiteral("color: #6B6F84; font-size: 11px;"));
    column->addWidget(_sourceLine);
    _urlRow = new UrlRow(this);
    column->addWidget(_urlRow);
    _apply();
}

void ProductionMonitorTile::setConfig(MonitorTileConfig config)
{
    // Equal configs return early, so repeated identical updates cause no relayout or repaint.
    if (config == _config)
        return;
    _config = std::move(config);
    _apply();
}

QString ProductionMonitorTile::caption() const
{
    return _caption->fullText();
}

QString ProductionMonitorTile::sourceLine() const
{
    // Hidden only when _apply found no source text, so both branches give the same result after
    // _apply.
    return _sourceLine->isHidden() ? QString() : _sourceLine->fullText();
}

void ProductionMonitorTile::_apply()
{
    const std::optional<LocalCameraNode>& node = _config.node;
    const std::optional<LocalCameraSource>& camera = _config.camera;
    _icon->setPixmap(GlyphIcon::pixmap(_config.icon, _config.accent, 18));
    _title->setText(_config.title);
    _chip->setValues(_config.statusLabel, _config.accent.rgba());
    // Without a camera, the viewport title falls back to emptyText.
    const QString cameraName = camera ? QString::fromStdString(camera->name) : _config.emptyText;
    _viewport->setConfig({.isProgram = _config.isProgram,
                          .active = _config.active,
                          .camera = camera,
                          .nodeName = node ? QString::fromStdString(node->name) : QString(),
                          .title = cameraName,
                          .isLocal = _config.isLocal,
                          .canWatch = _config.canWatch,
                          .statusLabel = _config.highlighted ? _config.statusLabel : QString(),
                          .accent = _config.accent});
    // With a node but no camera the caption is the node name, " - ", then emptyText; with no node
    // it is emptyText alone, even when a camera is set.
    _caption->setFullText(node ? isolatedText(node->name) + QStringLiteral(" - ") + isolatedText(cameraName)
                               : _config.emptyText);
    // A URL counts only when a camera is present and isBlank says its streamUrl is not blank; then
    // the URL row replaces the source line.
    const bool hasUrl = camera && !isBlank(camera->streamUrl);
    QString sourceLine;
    // The source line appears only for a camera without a URL: Device camera, plus " - " and the
    // device id when there is one, for a device camera, else the no-URL note. With no camera, both
    // the line and the URL row are hidden.
    if (camera && !hasUrl) {
        if (camera->kind == LocalCameraSourceKind::deviceCamera) {
            sourceLine = OutputTexts::deviceCamera();
            if (!camera->deviceId.empty())
                sourceLine += QStringLiteral(" - ") + QString::fromStdString(camera->deviceId);
        } else {
            sourceLine = OutputTexts::noStreamUrl();
        }
    }
    _sourceLine->setFullText(sourceLine);
    _sourceLine->setVisible(!sourceLine.isEmpty());
    _urlRow->setVisible(hasUrl);
    if (hasUrl)
        _urlRow->setUrl(QString::fromStdString(camera->streamUrl));
    // Repaints because the bar colour follows the highlighted flag and the accent.
    update();
}

void ProductionMonitorTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor bar = QColor::fromRgba(CameraPalette::kFaintBorder);
    // A highlighted tile's bar is the accent at 55% opacity; otherwise the bar uses the faint
    // border colour and blends into the frame.
    if (_config.highlighted) {
        bar = _config.accent;
        bar.setAlphaF(0.55);
    }
    // With radius 12 the bar starts 8.4 pixels down and ends 8.4 pixels above the bottom.
    CameraCardPainting::paintBarCard(painter, rect(), bar, 12);
}

}  // namespace vlm::app
