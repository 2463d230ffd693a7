/*
 * Draws the rounded application icon. picture decodes the icon resource once per pixel width,
 * _dropShadow builds a blurred, primary-tinted rounded square once per pixel size, and paint draws
 * the shadow and then the icon under a rounded clip. Both caches are static hashes behind their
 * own mutexes and are never emptied; the widget just calls paint at its own size and device pixel
 * ratio.
 */
#include "app_logo.h"

#include "theme/app_theme.h"
#include "views/widgets/alpha_blur.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vlm::app {

namespace {

// Shares of the logo's edge for the corner radius, the shadow's downward offset and its blur; the
// opacity is a plain factor.
constexpr qreal kLogoCornerShare = 0.22;
constexpr qreal kShadowOffsetShare = 0.06;
constexpr qreal kShadowBlurShare = 0.25;
constexpr qreal kShadowOpacity = 0.28;

}  // namespace

AppLogo::AppLogo(qreal size, bool shadow, QWidget* parent) : QWidget(parent), _size(size), _shadow(shadow)
{
    setObjectName(QStringLiteral("appLogo"));
    const int edge = static_cast<int>(std::ceil(size));
    setFixedSize(edge, edge);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal AppLogo::logoSize() const
{
    return _size;
}

bool AppLogo::hasShadow() const
{
    return _shadow;
}

QImage AppLogo::picture(qreal size, qreal devicePixelRatio)
{
    // The program renderer draws the logo from a worker thread too.
    static QMutex lock;
    static QHash<int, QImage> decoded;
    QMutexLocker locker(&lock);
    // Example: size 32 at ratio 1.5 gives a width of 48; a size of 0 still gives 1.
    const int width = std::max(1, static_cast<int>(std::lround(size * devicePixelRatio)));
    auto found = decoded.constFind(width);
    if (found != decoded.constEnd())
        return *found;
    QImageReader reader(QString::fromLatin1(kResource));
    reader.setScaledSize(QSize(width, width));
    QImage image = reader.read();
    // A failed read stores its null image too, so that width is not read again.
    decoded.insert(width, image);
    return image;
}

QImage AppLogo::_dropShadow(qreal size, qreal devicePixelRatio)
{
    // Blurred once per pixel size: the splash draws it on every frame.
    static QMutex lock;
    static QHash<int, QImage> made;
    QMutexLocker locker(&lock);
    const int key = static_cast<int>(std::lround(size * devicePixelRatio));
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // Example: size 64 at ratio 2 gives an edge of 128 and a blur of round(0.25 × 128 / 2) = 16,
    // so the mask is 192 pixels square with the tile 32 pixels in from each side.
    const int blur = static_cast<int>(std::lround(kShadowBlurShare * size * devicePixelRatio / 2));
    const int edge = static_cast<int>(std::lround(size * devicePixelRatio));
    QImage mask(edge + 4 * blur, edge + 4 * blur, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(2 * blur, 2 * blur, edge, edge), kLogoCornerShare * edge, kLogoCornerShare * edge);
        painter.fillPath(tile, Qt::black);
    }
    // blurAlpha works on ARGB32, so the painted mask is converted first; its radius is half the
    // blur, at least 1.
    mask = mask.convertToFormat(QImage::Format_ARGB32);
    blurAlpha(mask, std::max(1, blur / 2));
    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.setOpacity(kShadowOpacity);
    painter.drawImage(0, 0, mask);
    // SourceIn keeps the drawn mask's alpha, already scaled by the opacity, and gives it the
    // theme's primary colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), QColor::fromRgba(AppTheme::kPrimary));
    painter.end();
    shadow.setDevicePixelRatio(devicePixelRatio);
    made.insert(key, shadow);
    return shadow;
}

void AppLogo::paint(QPainter& painter, const QPointF& topLeft, qreal size, bool shadow, qreal devicePixelRatio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (shadow) {
        const QImage drop = _dropShadow(size, devicePixelRatio);
        // The shadow is wider than the logo by the same margin on each side, in device-independent
        // units; shifting it up and left by that margin centres it, and the offset then moves it
        // down.
        const qreal margin = (drop.width() / devicePixelRatio - size) / 2;
        painter.drawImage(topLeft + QPointF(-margin, kShadowOffsetShare * size - margin), drop);
    }
    QPainterPath clip;
    const QRectF square(topLeft, QSizeF(size, size));
    clip.addRoundedRect(square, kLogoCornerShare * size, kLogoCornerShare * size);
    painter.setClipPath(clip);
    painter.drawImage(square, picture(size, devicePixelRatio));
    painter.restore();
}

void AppLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AppLogo::paint(painter, QPointF(0, 0), _size, _shadow, devicePixelRatioF());
}

}  // namespace vlm::app
