#include "views/widgets/camera/device_camera_preview_surface.h"

#include "services/camera/shared_camera_sessions.h"
#include "views/widgets/camera/state_icon_painter.h"

#include <QPainter>

namespace vlm::app {

DeviceCameraPreviewSurface::DeviceCameraPreviewSurface(QString deviceId, QString errorText, QColor accent,
                                                       SharedCameraSessions& sessions, QWidget* parent)
    : QWidget(parent), _deviceId(std::move(deviceId)), _errorText(std::move(errorText)), _accent(std::move(accent)),
      _sessions(sessions)
{
}

DeviceCameraPreviewSurface::~DeviceCameraPreviewSurface()
{
    _releaseSession();
}

void DeviceCameraPreviewSurface::setDeviceId(QString deviceId)
{
    if (deviceId == _deviceId)
        return;
    _deviceId = std::move(deviceId);
    _releaseSession();
    _init();
}

void DeviceCameraPreviewSurface::setActive(bool active)
{
    if (active == _active)
        return;
    _active = active;
    if (_active)
        _init();
    else
        _releaseSession();
    update();
}

void DeviceCameraPreviewSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _init();
}

void DeviceCameraPreviewSurface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _releaseSession();
}

void DeviceCameraPreviewSurface::_init()
{
    if (!_active || !isVisible() || _session != nullptr)
        return;
    _error.clear();
    auto acquired = _sessions.acquire(_deviceId);
    if (const auto* failure = std::get_if<CameraAcquireError>(&acquired)) {
        // "noCameras" is worded by the tile's creator.
        _error = failure->code == QLatin1String("noCameras") || failure->description.isEmpty() ? _errorText
                                                                                                : failure->description;
        update();
        return;
    }
    _session = std::get<CameraSession*>(acquired);
    connect(_session, &CameraSession::pictureChanged, this, qOverload<>(&QWidget::update));
    connect(_session, &CameraSession::sessionFailed, this, [this](const QString& text) {
        _releaseSession();
        _error = text;
        update();
    });
    update();
}

void DeviceCameraPreviewSurface::_releaseSession()
{
    CameraSession* session = std::exchange(_session, nullptr);
    if (session == nullptr)
        return;
    session->disconnect(this);
    _sessions.release(session);
}

void DeviceCameraPreviewSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_session == nullptr || _session->latestPicture().isNull()) {
        paintStateIcon(painter, rect(), _error.isEmpty() ? GlyphIcon::Kind::videocam : GlyphIcon::Kind::videocamOff,
                       _accent);
        if (!_error.isEmpty()) {
            painter.setPen(_accent);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, _error);
        }
        return;
    }
    const QImage& picture = _session->latestPicture();
    const QSize scaled = picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), picture);
}

}  // namespace vlm::app
