/*
 * Shows one local camera through a session borrowed from SharedCameraSessions, with a signal
 * placeholder when there is no picture and a badge over a live one. Settings changes and show and
 * hide events all go through _init and _releaseSession, which hold at most one session. Each state
 * change ends in _refresh, which picks the placeholder or the picture and lays out the children.
 */
#include "views/widgets/camera/device_camera_preview_surface.h"

#include "services/camera/shared_camera_sessions.h"
#include "views/widgets/camera/device_camera_signal_surface.h"
#include "views/widgets/camera/tiny_badge.h"

#include <QPainter>

namespace vlm::app {

DeviceCameraPreviewSurface::DeviceCameraPreviewSurface(Settings settings, SharedCameraSessions& sessions,
                                                       QWidget* parent)
    : QWidget(parent), _settings(std::move(settings)), _sessions(sessions),
      _placeholder(new DeviceCameraSignalSurface({}, this)), _badge(new TinyBadge({}, {}, this))
{
    _refresh();
}

DeviceCameraPreviewSurface::~DeviceCameraPreviewSurface()
{
    _releaseSession();
}

void DeviceCameraPreviewSurface::setSettings(Settings settings)
{
    // The old settings are kept for comparison. A new device drops the session and reopens only if
    // active, while a change of active alone opens or closes it.
    const Settings before = std::exchange(_settings, std::move(settings));
    if (_settings.deviceId != before.deviceId) {
        // The error stays until a new opening starts.
        _releaseSession();
        if (_settings.active)
            _init();
    } else if (_settings.active != before.active) {
        if (_settings.active) {
            _init();
        } else {
            // Switching off clears the error, so the idle text shows instead of the last failure.
            _error.clear();
            _releaseSession();
        }
    }
    _refresh();
}

bool DeviceCameraPreviewSurface::isLive() const
{
    // A session counts only once it has a picture, so until the first frame arrives the
    // placeholder shows the loading text.
    return _settings.active && _error.isEmpty() && _session != nullptr && !_session->latestPicture().isNull();
}

void DeviceCameraPreviewSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tile is unpaused before _init, which refuses to acquire while paused.
    _paused = false;
    _init();
    _refresh();
}

void DeviceCameraPreviewSurface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _paused = true;
    _releaseSession();
    _refresh();
}

void DeviceCameraPreviewSurface::_init()
{
    // This acquires only when active, unpaused, visible and not already holding a session, so
    // repeated calls never acquire twice.
    if (!_settings.active || _paused || !isVisible() || _session != nullptr)
        return;
    _error.clear();
    auto acquired = _sessions.acquire(_settings.deviceId);
    if (const auto* failure = std::get_if<CameraAcquireError>(&acquired)) {
        // "noCameras" is worded by the tile's creator.
        _error = failure->code == QLatin1String("noCameras") || failure->description.isEmpty() ? _settings.errorText
                                                                                                : failure->description;
        _refresh();
        return;
    }
    _session = std::get<CameraSession*>(acquired);
    connect(_session, &CameraSession::pictureChanged, this, &DeviceCameraPreviewSurface::_refresh);
    // A later failure releases the session first, so isLive turns false and _refresh shows the
    // error, or errorText when the text is empty.
    connect(_session, &CameraSession::sessionFailed, this, [this](const QString& text) {
        _releaseSession();
        _error = text.isEmpty() ? _settings.errorText : text;
        _refresh();
    });
    _refresh();
}

void DeviceCameraPreviewSurface::_releaseSession()
{
    CameraSession* session = std::exchange(_session, nullptr);
    if (session == nullptr)
        return;
    // Both connections are cut, so the released session can no longer repaint this tile or run its
    // failure handler.
    session->disconnect(this);
    _sessions.release(session);
}

void DeviceCameraPreviewSurface::_refresh()
{
    const bool live = isLive();
    if (!live) {
        // An error wins with the error accent; otherwise an active tile shows loadingText in the
        // tile's accent, and an inactive one shows idleText with the idle accent.
        DeviceCameraSignalSurface::Settings shown{_settings.title, {}, _settings.active, _settings.accent,
                                                  _settings.showTitle};
        if (!_error.isEmpty()) {
            shown.status = _error;
            shown.accent = QColor::fromRgba(kErrorAccent);
        } else if (_settings.active) {
            shown.status = _settings.loadingText;
        } else {
            shown.status = _settings.idleText;
            shown.accent = QColor::fromRgba(kIdleAccent);
        }
        _placeholder->setSettings(std::move(shown));
    }
    _placeholder->setVisible(!live);
    _badge->setText(_settings.title);
    _badge->setColor(_settings.accent);
    _badge->setVisible(live && _settings.showTitle);
    _layoutChildren();
    update();
}

void DeviceCameraPreviewSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _layoutChildren();
}

void DeviceCameraPreviewSurface::_layoutChildren()
{
    _placeholder->setGeometry(rect());
    // The badge keeps its size hint but never exceeds the tile less 8 px per side: a 120×26 hint
    // in a 100×40 tile becomes 84×24.
    const QSize badge = _badge->sizeHint().boundedTo(size() - QSize(2 * kBadgeInset, 2 * kBadgeInset));
    _badge->setGeometry(QRect(QPoint(width() - kBadgeInset - badge.width(), height() - kBadgeInset - badge.height()), badge));
}

void DeviceCameraPreviewSurface::paintEvent(QPaintEvent*)
{
    if (!isLive())
        return;
    // Cover: scale to fill the tile, crop the overflow.
    QPainter painter(this);
    const QImage& picture = _session->latestPicture();
    // A 640×480 picture in a 200×100 tile scales to 200×150 and is drawn at y = −25, cropping 25
    // px at the top and the bottom.
    const QSize scaled = picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), picture);
}

}  // namespace vlm::app
