/*
 * Paints a row of equal-width tabs with a rounded box that slides under the selected one, and
 * reports taps through a callback. _highlight is a fractional tab index animated toward _selected.
 * The paint code places the box at that many tab widths from the first tab. A tap does not change
 * the selection itself: the owner has to call setSelected.
 */
#include "views/screens/live/parts/menu/segmented_tabs.h"

#include "theme/view_style.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vlm::app {

SegmentedTabs::SegmentedTabs(std::vector<Tab> tabs, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), _tabs(std::move(tabs)), _onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("segmentedTabs"));
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Every animation step updates _highlight and repaints, so the box moves smoothly across the
    // intermediate positions.
    _animation = new QVariantAnimation(this);
    _animation->setDuration(150);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _highlight = value.toDouble();
        update();
    });
}

void SegmentedTabs::setSelected(int index)
{
    // Re-selecting the current tab leaves a running animation alone.
    if (index == _selected)
        return;
    _selected = index;
    _animation->stop();
    // The animation starts from the current _highlight rather than the old index. An interrupted
    // slide therefore continues from where the box is now.
    _animation->setStartValue(_highlight);
    _animation->setEndValue(double(index));
    _animation->start();
}

QSize SegmentedTabs::sizeHint() const
{
    return {320, height()};
}

QRectF SegmentedTabs::tabRect(int index) const
{
    const QRectF inner = QRectF(rect()).adjusted(4, 4, -4, -4);
    // The tabs share the bar inset by 4 px on each side. For a 328 px bar with three tabs, each
    // tab is 320 / 3 ≈ 106.7 px, and tab 1 starts at 4 + 106.7 = 110.7. With no tabs, the single
    // width avoids dividing by zero.
    const double each = _tabs.empty() ? inner.width() : inner.width() / double(_tabs.size());
    return {inner.left() + index * each, inner.top(), each, inner.height()};
}

void SegmentedTabs::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int index = 0; index < int(_tabs.size()); ++index) {
        if (tabRect(index).contains(event->position()) && _onSelect) {
            // Only the first tab that contains the release point is reported. A release in the 4
            // px rim matches no tab.
            _onSelect(index);
            return;
        }
    }
}

void SegmentedTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // From the palette, so the tabs follow the sheet they sit on.
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    const QRectF first = tabRect(0);
    // The box is tab 0 shifted by _highlight widths. A value of 1.5 puts it halfway between tabs 1
    // and 2.
    const QRectF box = first.translated(first.width() * _highlight, 0);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(box, 8, 8);
    for (int index = 0; index < int(_tabs.size()); ++index) {
        const bool isSelected = index == _selected;
        const QColor colour = isSelected ? palette().color(QPalette::Text) : QColor::fromRgba(ViewStyle::kGrey);
        const QRectF tab = tabRect(index);
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(isSelected);
        painter.setFont(font);
        // The label is elided to the tab width minus 32 px, which leaves room for the 18 px icon,
        // its 6 px gap and some margin.
        const QString label = painter.fontMetrics().elidedText(_tabs[std::size_t(index)].label, Qt::ElideRight,
                                                               int(tab.width()) - 32);
        const double textWidth = painter.fontMetrics().horizontalAdvance(label);
        // The icon, the gap and the text are centred as one group. The text starts 24 px after the
        // icon's left edge and gets 2 px of slack.
        const double start = tab.center().x() - (18 + 6 + textWidth) / 2;
        GlyphIcon::paint(painter, _tabs[std::size_t(index)].icon, isSelected ? QColor::fromRgba(ViewStyle::kPurple) : colour,
                         QRectF(start, tab.center().y() - 9, 18, 18));
        painter.setPen(colour);
        painter.drawText(QRectF(start + 24, tab.top(), textWidth + 2, tab.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    }
}

}  // namespace vlm::app
