/*
 * Draws the Effects sheet's tab pills and the header's count pill by hand. FxTabPill's sizeHint
 * and paintEvent walk the same sequence (14 px lead, icon, 6 px gap, label, then the optional
 * count badge), so the hinted width fits what is drawn. Selection changes the font weight, so a
 * pill is measured in the font it is painted with. Selection also swaps the colours: a selected
 * pill is filled with the accent and shows a white badge with accent digits, while an unselected
 * one is outlined and shows an accent badge with white digits.
 */
#include "fx_tab_pill.h"

#include "fx_row.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

constexpr int kHeight = 34;
constexpr int kPillIconSide = 16;
constexpr int kBadgeSide = 18;
constexpr int kFocusRing = 2;

QFont pillFont(bool isSelected)
{
    // The heavier weight when selected is also used by sizeHint, so selecting a pill can make it
    // wider.
    return AppTheme::font(TextRole::labelLarge, isSelected ? 600 : 500);
}

}  // namespace

FxTabPill::FxTabPill(GlyphIcon::Kind icon, const QString& label, int count, bool showCount, bool isSelected,
                     QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _count(count), _showCount(showCount), _isSelected(isSelected)
{
    setObjectName(QStringLiteral("fxTabPill"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Reached by the keyboard only: a click would leave a ring on every pill it chose.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FxTabPill::_badgeText() const
{
    return QString::number(_count);
}

QSize FxTabPill::sizeHint() const
{
    const QFontMetrics metrics(pillFont(_isSelected));
    // 14 px lead, 16 px icon, 6 px gap, text, 14 px trail; a badge adds a 6 px gap plus max(18,
    // digit width + 8). For example, 50 px of text and a count whose digit measures 7 px give 100
    // + 6 + max(18, 15) = 124 px.
    int width = 14 + kPillIconSide + 6 + metrics.horizontalAdvance(text()) + 14;
    if (showsCountBadge())
        width += 6 + std::max(kBadgeSide, QFontMetrics(AppTheme::font(TextRole::labelSmall, 700))
                                                  .horizontalAdvance(_badgeText()) + 8);
    // Four pixels taller than the pill's body, so the body drawn from y = 3 leaves room for the
    // outer half of the 2 px focus ring.
    return {width, kHeight + 4};
}

void FxTabPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body is inset 1 px at the sides and 3 px from the top, spanning y 3 to 37 of the 38 px
    // hint height.
    const QRectF body(1, 3, width() - 2, kHeight);
    QPainterPath shape;
    // A radius of half the height rounds the ends into a capsule.
    shape.addRoundedRect(body, kHeight / 2.0, kHeight / 2.0);
    const QColor accent = QColor::fromRgba(FxRow::kAccent);
    const QColor textColor = _isSelected ? Qt::white : QColor::fromRgbF(1, 1, 1, 0.62f);
    if (_isSelected) {
        painter.fillPath(shape, accent);
    } else {
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
        painter.drawPath(shape);
    }
    // 13 px past the body's left edge at x = 1 puts the icon 14 px in, the same lead sizeHint
    // counts.
    qreal x = body.left() + 13;
    GlyphIcon::paint(painter, _icon, textColor, QRectF(x, body.center().y() - kPillIconSide / 2.0, kPillIconSide, kPillIconSide));
    x += kPillIconSide + 6;
    painter.setFont(pillFont(_isSelected));
    painter.setPen(textColor);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text());
    painter.drawText(QRectF(x, body.top(), textWidth + 1, body.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    // x now sits where sizeHint starts the badge's 6 px gap.
    x += textWidth + 6;
    if (showsCountBadge()) {
        const QFont badgeFont = AppTheme::font(TextRole::labelSmall, 700);
        // At least a circle of 18 px; wider digit strings stretch it into a capsule, so a
        // two-digit count still fits.
        const qreal side =
            std::max<qreal>(kBadgeSide, QFontMetrics(badgeFont).horizontalAdvance(_badgeText()) + 8);
        const QRectF badge(x, body.center().y() - kBadgeSide / 2.0, side, kBadgeSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_isSelected ? QColor(Qt::white) : accent);
        painter.drawRoundedRect(badge, kBadgeSide / 2.0, kBadgeSide / 2.0);
        painter.setFont(badgeFont);
        painter.setPen(_isSelected ? accent : QColor(Qt::white));
        painter.drawText(badge, Qt::AlignCenter, _badgeText());
    }
    if (showsDot()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // A 3.5 px accent dot near the body's top-right corner, drawn only for pills that show a
        // dot rather than a count.
        painter.drawEllipse(QPointF(body.right() - 6, body.top() + 4), 3.5, 3.5);
    }
    // The ring is drawn last, over the fill and the badge, and only while the pill holds focus.
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, kFocusRing));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

FxCountPill::FxCountPill(const QString& label, QWidget* parent) : QWidget(parent), _label(label)
{
    setObjectName(QStringLiteral("fxCountPill"));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FxCountPill::sizeHint() const
{
    const QFontMetrics metrics(AppTheme::font(TextRole::labelMedium, 600));
    // 10 px of padding on each side of the label and 4 px above and below it.
    return {metrics.horizontalAdvance(_label) + 20, metrics.height() + 8};
}

void FxCountPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = QColor::fromRgba(FxRow::kAccent);
    tint.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // A radius of half the height makes the background a capsule at any width.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(AppTheme::font(TextRole::labelMedium, 600));
    painter.setPen(QColor(0xA2, 0x9B, 0xFE));
    painter.drawText(rect(), Qt::AlignCenter, _label);
}

}  // namespace vlm::app
