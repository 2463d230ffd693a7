/*
 * Paints a rounded dark box and, once a drawing with a non-empty natural size has been set, paints
 * that drawing inside it. The drawing is scaled by scale(), never above 1, centred vertically, and
 * either centred horizontally or kept kInset from the left edge depending on the alignment given
 * at construction.
 */
#include "graphics_preview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vlm::app {

GraphicsPreview::GraphicsPreview(int height, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), _alignment(alignment)
{
    setObjectName(QStringLiteral("graphicsPreview"));
    setMinimumHeight(height);
    // The height is fixed at the given minimum while the width follows the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GraphicsPreview::setDrawing(QSizeF naturalSize, Drawing drawing)
{
    _naturalSize = naturalSize;
    _drawing = std::move(drawing);
    // Only schedules a repaint; the drawing runs in paintEvent, at the current scale.
    update();
}

qreal GraphicsPreview::scale() const
{
    if (_naturalSize.isEmpty())
        return 1;
    // Example: a 400 by 60 box and a 600 by 40 graphic give (400-16)/600 = 0.64 and (60-16)/40 =
    // 1.1, so 0.64 is used. The clamp stops enlargement at 1 and keeps the factor positive when
    // the box is smaller than its insets.
    const qreal room = std::min((width() - 2.0 * kInset) / _naturalSize.width(),
                                (height() - 2.0 * kInset) / _naturalSize.height());
    return std::clamp<qreal>(room, 0.01, 1.0);
}

void GraphicsPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(box, QColor::fromRgba(kBackground));
    if (!_drawing || _naturalSize.isEmpty())
        return;
    // Clipping to the rounded box keeps an oversized or offset drawing inside the corners.
    painter.setClipPath(box);
    const qreal factor = scale();
    const QSizeF shown = _naturalSize * factor;
    const qreal left = _alignment & Qt::AlignHCenter ? (width() - shown.width()) / 2 : kInset;
    const qreal top = (height() - shown.height()) / 2;
    painter.translate(left, top);
    painter.scale(factor, factor);
    // After the translate and scale, the drawing works in its own natural units with its top-left
    // at the origin.
    _drawing(painter, QPointF(0, 0));
}

}  // namespace vlm::app
