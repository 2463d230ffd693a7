/*
 * A header that paints its label in uppercase in a fixed-height row, or, when collapsed, a thin
 * divider line. setExpanded resets the fixed height from sizeHint, so both states size and paint
 * from the same font and padding.
 */
#include "section_header.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

// A collapsed header: the divider's height and its inset from either side.
constexpr int kDividerHeight = 15;
constexpr int kDividerInset = 8;

// sizeHint and paintEvent both use this font, so the measured size matches the painted text.
QFont headerFont()
{
    return AppTheme::font(TextRole::labelSmall, 800, 1.2);
}

}  // namespace

SectionHeader::SectionHeader(const QString& label, QMargins padding, QWidget* parent)
    : QWidget(parent), _label(label), _padding(padding)
{
    setObjectName(QStringLiteral("sectionHeader"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Called here so the fixed height is set from the start.
    setExpanded(true);
}

void SectionHeader::setExpanded(bool expanded)
{
    _expanded = expanded;
    // The height follows the hint: 15 collapsed, or the text height plus vertical padding.
    setFixedHeight(sizeHint().height());
    update();
}

const QString& SectionHeader::label() const
{
    return _label;
}

QSize SectionHeader::sizeHint() const
{
    if (!_expanded)
        return {2 * kDividerInset, kDividerHeight};
    const QFontMetricsF metrics(headerFont());
    const int textHeight = static_cast<int>(metrics.height());
    // The uppercase text is measured because that is what is painted; rounding up keeps the last
    // pixel.
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(_label.toUpper())));
    return {textWidth + _padding.left() + _padding.right(), textHeight + _padding.top() + _padding.bottom()};
}

QSize SectionHeader::minimumSizeHint() const
{
    // A zero minimum width lets layouts shrink the header; paintEvent elides the label to fit.
    return {0, sizeHint().height()};
}

void SectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_expanded) {
        painter.fillRect(QRectF(kDividerInset, kDividerInset, width() - 2 * kDividerInset, 1),
                         QColor::fromRgba(AppTheme::kOutlineVariant));
        return;
    }
    const QFont face = headerFont();
    painter.setFont(face);
    painter.setPen(QColor::fromRgba(AppTheme::kOnSurfaceVariant));
    const QFontMetricsF metrics(face);
    // The label is elided to the width left between the horizontal paddings.
    const QString text =
        metrics.elidedText(_label.toUpper(), Qt::ElideRight, width() - _padding.left() - _padding.right());
    // The baseline sits the font's ascent below the top padding.
    painter.drawText(QPointF(_padding.left(), _padding.top() + metrics.ascent()), text);
}

}  // namespace vlm::app
