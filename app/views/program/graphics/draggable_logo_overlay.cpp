/*
 * Draws the logo watermark. WatermarkImage picks the custom picture from the snapshot's pictures,
 * or falls back to the application logo, and knows its size and how to paint it.
 * DraggableLogoOverlay sizes it by logoScale, places a box grown by the margin on every side, and
 * paints a cached sprite of the logo at reduced opacity inside that box. boxOf and paint build the
 * same WatermarkImage, so both agree on the size.
 */
#include "draggable_logo_overlay.h"

#include "overlay_placement.h"
#include "sprite_cache.h"
#include "views/widgets/app_logo.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vlm::app {

namespace {

// The smallest rectangle holding every pixel with alpha above 8. When no pixel passes, the whole
// image is used, so a fully transparent icon still gets a source rectangle.
QRect opaqueBounds(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 8)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds.isEmpty() ? argb.rect() : bounds;
}

}  // namespace

WatermarkImage::WatermarkImage(const ProgramFx& fx, const QHash<QString, QImage>& pictures, double width)
    : _width(width)
{
    const QString path = QString::fromStdString(fx.logoCustomPath).trimmed();
    if (!path.isEmpty())
        _picture = pictures.value(path);
    // An image with no pixels is made null, so the rest of the class only tests isNull to fall
    // back to the application logo.
    if (_picture.width() < 1 || _picture.height() < 1)
        _picture = QImage();
}

QSizeF WatermarkImage::size() const
{
    // The application logo is square, while a custom picture keeps its aspect ratio: width 128 on
    // a 400×200 picture gives 128×64.
    if (_picture.isNull())
        return {_width, _width};
    return {_width, _width * _picture.height() / _picture.width()};
}

void WatermarkImage::paint(QPainter& painter, QPointF topLeft) const
{
    if (_picture.isNull()) {
        // The icon file keeps a transparent border; the logo's width is its visible tile.
        const QImage icon = AppLogo::picture(_width * 2, deviceScaleOf(painter));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(topLeft, size()), icon, opaqueBounds(icon));
        painter.restore();
        return;
    }
    const QRectF target(topLeft, size());
    QPainterPath clip;
    clip.addRoundedRect(target, 6, 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(target, _picture);
    painter.restore();
}

double DraggableLogoOverlay::logoWidth(double logoScale, double canvasWidth)
{
    // 0.1 of a 1280 canvas gives 128; 0.8 gives 1024, which the 60 % cap holds at 768.
    return std::min(std::max(logoScale * canvasWidth, 24.0), 0.6 * canvasWidth);
}

std::optional<QRectF> DraggableLogoOverlay::boxOf(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    const ProgramFx& fx = snapshot.state.programFx;
    if (!fx.logoEnabled || canvas.width() <= 0)
        return std::nullopt;
    const WatermarkImage logo(fx, snapshot.pictures, logoWidth(fx.logoScale, canvas.width()));
    // The margin is added on each side before placement, so a 128×128 logo is placed as a 144×144
    // box. paint then blits the logo at the box corner plus the margin.
    return placeOverlay(canvas, logo.size() + QSizeF(2 * kMargin, 2 * kMargin), fx.logoOffsetX, fx.logoOffsetY);
}

void DraggableLogoOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t)
{
    const std::optional<QRectF> box = boxOf(snapshot, canvas);
    if (!box)
        return;
    const ProgramFx& fx = snapshot.state.programFx;
    const WatermarkImage logo(fx, snapshot.pictures, logoWidth(fx.logoScale, canvas.width()));
    const QSizeF size = logo.size();
    // A big picture is scaled down once per size, not on every frame.
    const QString key = SpriteCache::keyOf({QStringLiteral("logo"),
                                            logo.picture().isNull() ? QString() : QString::number(logo.picture().cacheKey()),
                                            QString::number(size.width()), QString::number(size.height())});
    const QImage sprite = SpriteCache::fetch(key, size, deviceScaleOf(painter),
                                             [&](QPainter& target) { logo.paint(target, QPointF(0, 0)); });
    painter.save();
    painter.setOpacity(kOpacity);
    SpriteCache::blit(painter, box->topLeft() + QPointF(kMargin, kMargin), sprite);
    painter.restore();
}

}  // namespace vlm::app
