/*
 * Text helpers for the graphics: fonts built from the application font, measuring and eliding,
 * drawing with an optional soft shadow, and digit-aligned drawing. withShadow renders any drawing
 * callback into an alpha mask, blurs and tints it, and draws it offset, then calls the same
 * callback on the real painter. draw and the tabular pair use the same font metrics, so a width
 * measured with tabularWidth matches what drawTabular lays out.
 */
#include "graphics_text.h"

#include "sprite_cache.h"
#include "views/widgets/alpha_blur.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace vlm::app {

const SoftShadow& GraphicsText::captionShadow()
{
    // A function-local static, built once on first use and shared by every caller.
    static const SoftShadow shadow{QColor::fromRgbF(0, 0, 0, 0.87f), 1, 4};
    return shadow;
}

const SoftShadow& GraphicsText::socialShadow()
{
    static const SoftShadow shadow{QColor::fromRgbF(0, 0, 0, 0.54f), 1, 5};
    return shadow;
}

QFont GraphicsText::face(int pixelSize, int weight, qreal letterSpacing)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

qreal GraphicsText::width(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal GraphicsText::height(const QFont& font)
{
    return QFontMetricsF(font).height();
}

QString GraphicsText::elided(const QFont& font, const QString& text, qreal maxWidth)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, maxWidth);
}

void GraphicsText::withShadow(QPainter& painter, const QRectF& area, const SoftShadow& shadow,
                              const std::function<void(QPainter&)>& paint)
{
    const qreal scale = deviceScaleOf(painter);
    const qreal reach = shadow.blur * 2;
    // The area grows by twice the blur on each side, so the blurred edge is not cut off: blur 4 on
    // a 100×20 area gives 116×36.
    const QRectF padded = area.adjusted(-reach, -reach, reach, reach);
    // The mask is in device pixels, so at scale 2 that box becomes 232×72.
    QImage mask(QSize(int(std::ceil(padded.width() * scale)), int(std::ceil(padded.height() * scale))),
                QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setRenderHint(QPainter::TextAntialiasing);
        maskPainter.scale(scale, scale);
        // Scaling, then translating, lets the callback draw in the same logical coordinates it
        // uses on the real painter.
        maskPainter.translate(-padded.topLeft());
        paint(maskPainter);
    }
    // The blur radius is in device pixels: half the blur times the scale, and at least 1. Blur 4
    // at scale 2 gives 4.
    blurAlpha(mask, std::max(1, int(std::lround(shadow.blur * scale / 2))));
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawImage(0, 0, mask);
        // SourceIn keeps the mask's alpha and replaces its colour with the shadow's colour.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), shadow.color);
    }
    // With the ratio set, the image is drawn at the padded box's logical size.
    tinted.setDevicePixelRatio(scale);
    painter.drawImage(padded.topLeft() + QPointF(0, shadow.dy), tinted);
    paint(painter);
}

void GraphicsText::draw(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font,
                        const QColor& color, const SoftShadow* shadow)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const auto paint = [&](QPainter& target) {
        target.save();
        target.setFont(font);
        target.setPen(color);
        // drawText takes a baseline, so the top-left is moved down by the ascent.
        target.drawText(topLeft + QPointF(0, metrics.ascent()), text);
        target.restore();
    };
    if (shadow == nullptr) {
        paint(painter);
        return;
    }
    withShadow(painter, QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height())), *shadow, paint);
}

namespace {

qreal digitAdvance(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        widest = std::max(widest, metrics.horizontalAdvance(digit));
    return widest;
}

}  // namespace

qreal GraphicsText::tabularWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    // Every digit takes the width of the widest digit, so a changing number keeps its width; other
    // characters keep their own advance.
    const qreal cell = digitAdvance(metrics);
    qreal total = 0;
    for (QChar character : text)
        total += character.isDigit() ? cell : metrics.horizontalAdvance(character);
    return total;
}

void GraphicsText::drawTabular(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font,
                               const QColor& color)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitAdvance(metrics);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    qreal x = topLeft.x();
    const qreal baseline = topLeft.y() + metrics.ascent();
    for (QChar character : text) {
        const qreal advance = metrics.horizontalAdvance(character);
        if (character.isDigit()) {
            // A digit is centred in its cell. Characters are drawn one at a time, so each advance
            // comes from the metrics alone.
            painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(character));
            x += cell;
        } else {
            painter.drawText(QPointF(x, baseline), QString(character));
            x += advance;
        }
    }
    painter.restore();
}

}  // namespace vlm::app
