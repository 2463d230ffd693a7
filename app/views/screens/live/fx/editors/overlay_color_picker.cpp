/*
 * Draws the entries of OverlayColors::kPalette as round swatches, laid out left to right and
 * wrapped into as many rows as the width needs. Painting and hit testing both go through
 * swatchRect, so a release always maps to the swatch drawn under it. The widget reports
 * height-for-width, so a layout gives it more rows as it narrows. A release on a swatch only hands
 * that entry to the callback. The ringed selection moves when the owner calls setValue.
 */
#include "overlay_color_picker.h"

#include "views/program/graphics/overlay_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vlm::app {

namespace {

// The palette size drives the paint and release loops and the row count in heightForWidth.
constexpr int kCount = static_cast<int>(OverlayColors::kPalette.size());
// The selected ring stands outside the swatch; leave it room at the edges.
constexpr int kEdge = 3;

// Four-pointed star: each quadTo runs from one tip to the next with the centre as its control
// point, so the sides bow inward. With radius 7, the tips sit 7 px above, right, below and left of
// the centre.
void paintSparkle(QPainter& painter, QPointF centre, qreal radius, const QColor& color)
{
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - radius);
    star.quadTo(centre, QPointF(centre.x() + radius, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() + radius));
    star.quadTo(centre, QPointF(centre.x() - radius, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() - radius));
    painter.fillPath(star, color);
}

// The tick uses fixed offsets from the swatch centre, spanning −5.5 to +6 px across, whatever the
// swatch size.
void paintCheck(QPainter& painter, const QRectF& swatch, const QColor& color)
{
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = swatch.center();
    const QPointF points[] = {{c.x() - 5.5, c.y() + 0.5}, {c.x() - 1.5, c.y() + 4.5}, {c.x() + 6, c.y() - 4}};
    painter.drawPolyline(points, 3);
}

}  // namespace

// value need not be a palette entry; if it is not, no swatch gets the white ring.
OverlayColorPicker::OverlayColorPicker(std::int64_t value, std::function<void(std::int64_t)> onChange, QRgb fallback,
                                       QWidget* parent)
    : QWidget(parent), _value(value), _onChange(std::move(onChange)), _fallback(fallback)
{
    setObjectName(QStringLiteral("overlayColorPicker"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would not ask heightForWidth and the rows could not
    // wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Stores the value and repaints only; it never calls _onChange, so echoing a value back from the
// callback cannot loop.
void OverlayColorPicker::setValue(std::int64_t value)
{
    _value = value;
    update();
}

// Each swatch after the first needs kSwatch + kGap, so one extra kGap is added to count the last
// swatch, which has no trailing gap. At width 120: (120 − 6 + 6) / 34 = 3. The std::max keeps
// narrow widths at one column and prevents division by zero.
int OverlayColorPicker::_perRow(int width) const
{
    return std::max(1, (width - 2 * kEdge + kGap) / (kSwatch + kGap));
}

// Row-major placement at the current width. With 3 per row, index 4 is in column 1, row 1: x = 3 +
// 34 = 37, y = 37. The rect is square, so its corners outside the circle also count as hits.
QRect OverlayColorPicker::swatchRect(int index) const
{
    const int perRow = _perRow(width());
    return {kEdge + (index % perRow) * (kSwatch + kGap), kEdge + (index / perRow) * (kSwatch + kGap), kSwatch, kSwatch};
}

int OverlayColorPicker::heightForWidth(int width) const
{
    // Ceiling division. For 11 entries at 3 per row this gives 4 rows and a height of 6 + 4·28 +
    // 3·6 = 136.
    const int rows = (kCount + _perRow(width) - 1) / _perRow(width);
    return 2 * kEdge + rows * kSwatch + (rows - 1) * kGap;
}

QSize OverlayColorPicker::sizeHint() const
{
    // Preferred width fits every swatch in one row, so the height is one row: 2·3 + 28 = 34.
    const int width = 2 * kEdge + kCount * kSwatch + (kCount - 1) * kGap;
    return {width, heightForWidth(width)};
}

QSize OverlayColorPicker::minimumSizeHint() const
{
    // One swatch column wide; the height of 0 leaves the real height to heightForWidth.
    const int width = 2 * kEdge + kSwatch;
    return {width, 0};
}

void OverlayColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each swatch is filled first and then outlined. The selected ring is a white 2.5 px pen grown
    // 1.25 px outside the circle, which is why kEdge leaves margin. Others get a faint 1 px line
    // inset by half a pixel so it stays on the fill.
    for (int index = 0; index < kCount; ++index) {
        const std::int64_t entry = OverlayColors::kPalette[static_cast<std::size_t>(index)];
        const QColor color = overlayColor(entry, _fallback);
        const QRectF swatch = swatchRect(index);
        const bool isSelected = entry == _value;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(swatch);
        if (isSelected)
            painter.setPen(QPen(Qt::white, 2.5));
        else
            painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.26f), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(isSelected ? swatch.adjusted(-1.25, -1.25, 1.25, 1.25) : swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        // Entry 0 always gets the sparkle, even when selected, and never the check; other entries
        // show the check only when selected.
        const QColor mark = fgOn(color);
        if (entry == 0)
            paintSparkle(painter, swatch.center(), 7, mark);
        else if (isSelected)
            paintCheck(painter, swatch, mark);
    }
}

// The first swatch containing the release point wins and the event is accepted even if no callback
// is set. A release in a gap or margin falls through to QWidget.
void OverlayColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    for (int index = 0; index < kCount; ++index) {
        if (!swatchRect(index).contains(event->position().toPoint()))
            continue;
        const std::int64_t entry = OverlayColors::kPalette[static_cast<std::size_t>(index)];
        event->accept();
        if (_onChange)
            _onChange(entry);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace vlm::app
