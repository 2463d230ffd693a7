/*
 * Paints a fixed-size square with rounded corners. Each paint asks PictureCache for the image at
 * the side times the device pixel ratio, and fills with translucent grey while the cache returns a
 * null image. Because it listens for pictureChanged on its own path, a picture the cache produces
 * later shows up without the owner doing anything.
 */
#include "picture_thumb.h"

#include "services/video/picture_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

PictureThumb::PictureThumb(PictureCache& pictures, const QString& path, int side, qreal radius, QWidget* parent)
    : QWidget(parent), _pictures(pictures), _path(path), _side(side), _radius(radius)
{
    setObjectName(QStringLiteral("pictureThumb"));
    setFixedSize(side, side);
    // The cache signals for every path, so only changes to this thumb's path trigger a repaint.
    connect(&pictures, &PictureCache::pictureChanged, this, [this](const QString& changed) {
        if (changed == _path)
            update();
    });
}

bool PictureThumb::showsPicture() const
{
    // Asks with the same size as paintEvent, so the answer matches what was last drawn.
    return !_pictures.picture(_path, QSize(_side, _side) * devicePixelRatioF()).isNull();
}

void PictureThumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), _radius, _radius);
    const QImage picture = _pictures.picture(_path, QSize(_side, _side) * devicePixelRatioF());
    if (picture.isNull()) {
        painter.fillPath(shape, QColor(0x80, 0x80, 0x90, 0x40));
        return;
    }
    painter.setClipPath(shape);
    // Fills the square and crops the overflow. A 200×100 image in a 30×30 square scales to 60×30
    // and starts at x = −15; the clip path trims both the sides and the corners.
    const QSizeF scaled = QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter.drawImage(target, picture);
}

}  // namespace vlm::app
