/*
 * Paints a pane group's caption. Expanded, it shows the label uppercased and elided in a small
 * heavy font; compact, it shows a one-pixel rule. setExpanded switches the mode and resets the
 * fixed height, and paintEvent reads the same flag, so size and drawing agree.
 */
#include "group_header.h"

#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vlm::app {

namespace {

QFont groupHeaderFont()
{
    return AppTheme::font(TextRole::labelSmall, 800, 1.2);
}

}  // namespace

GroupHeader::GroupHeader(const QString& label, QWidget* parent) : QWidget(parent), _label(label)
{
    // Going through setExpanded, rather than relying on the field default, sets the fixed height
    // from the start.
    setExpanded(true);
}

void GroupHeader::setExpanded(bool expanded)
{
    _expanded = expanded;
    // 8 pixels above, 6 below, either way.
    setFixedHeight(_expanded ? static_cast<int>(QFontMetricsF(groupHeaderFont()).height()) + 14 : 15);
    update();
}

const QString& GroupHeader::label() const
{
    return _label;
}

void GroupHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!_expanded) {
        painter.fillRect(QRectF(8, 8, width() - 16, 1), QColor::fromRgba(AppTheme::kOutlineVariant));
        return;
    }
    const QFont face = groupHeaderFont();
    painter.setFont(face);
    painter.setPen(QColor::fromRgba(AppTheme::kOnSurfaceVariant));
    const QFontMetricsF metrics(face);
    // Subtracting 16 leaves 8 pixels on each side; text that still does not fit ends in an
    // ellipsis.
    const QString text = metrics.elidedText(_label.toUpper(), Qt::ElideRight, width() - 16);
    // A baseline at 8 plus the ascent puts the top of the text 8 pixels down, matching the top
    // margin in the height.
    painter.drawText(QPointF(8, 8 + metrics.ascent()), text);
}

}  // namespace vlm::app
