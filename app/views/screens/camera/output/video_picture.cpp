/*
 * Draws the pictures of a shared NetworkVideoSource into a rounded box and tells the source the
 * size to decode for this widget. setSource swaps sources: it drops the old one's signal
 * connections and holder entry, then registers the new one. Each resize sends the new size, and
 * each pictureChanged schedules a repaint.
 */
#include "views/screens/camera/output/video_picture.h"

#include "services/video/network_video_source.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/camera_card_painting.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

VideoPicture::VideoPicture(QWidget* parent) : QWidget(parent) {}

VideoPicture::~VideoPicture()
{
    // The source is shared and may outlive this widget, so the widget removes itself as a holder
    // before it goes.
    if (_source)
        _source->removeHolder(this);
}

void VideoPicture::setSource(std::shared_ptr<NetworkVideoSource> source)
{
    // For the same source nothing changes, which also avoids connecting pictureChanged a second
    // time.
    if (source == _source)
        return;
    if (_source) {
        // disconnect(this) drops only the connections from the old source to this widget.
        _source->disconnect(this);
        _source->removeHolder(this);
    }
    _source = std::move(source);
    if (_source) {
        // The current size goes in at once; later sizes come from resizeEvent.
        _source->setDecodeSize(this, size());
        // qOverload selects the no-argument update(), so each new picture schedules a repaint of
        // the whole widget.
        connect(_source.get(), &NetworkVideoSource::pictureChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void VideoPicture::resizeEvent(QResizeEvent*)
{
    if (_source)
        _source->setDecodeSize(this, size());
}

void VideoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(box);
    // With no source or no picture yet, the box gets a light fill with the busy mark.
    if (!_source || _source->picture().isNull()) {
        painter.fillRect(rect(), QColor::fromRgba(CameraPalette::kLightFill));
        CameraCardPainting::paintBusyMark(painter, rect());
        return;
    }
    // Like the MJPEG viewer, the picture covers the 16:9 box.
    const QImage& picture = _source->picture();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle from coverSource is drawn into the full widget rect, smoothed and
    // clipped to the rounded path.
    painter.drawImage(rect(), picture, CameraCardPainting::coverSource(picture.size(), size()));
}

}  // namespace vlm::app
