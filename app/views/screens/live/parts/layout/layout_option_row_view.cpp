/*
 * Builds one row widget from a LayoutOptionRow value: an icon, a title and subtitle, then a
 * trailing piece chosen by row.trailing. The row body emits tapped through the PressableSurface
 * callback. A clear button emits clearRequested, and a switch emits switched, so the toolbar can
 * tell the three apart. The row value is kept so paintEvent can pick the background: an accent
 * tint when highlighted, or a faint white on press or hover.
 */
#include "views/screens/live/parts/layout/layout_option_row_view.h"

#include "theme/view_style.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

// The callback captures this and emits tapped only when the surface invokes it.
LayoutOptionRowView::LayoutOptionRowView(const LayoutOptionRow& row, QWidget* parent)
    : PressableSurface([this]() { emit tapped(); }, parent), _row(row)
{
    using Trailing = LayoutOptionRow::Trailing;
    setMinimumHeight(52);
    // Switch rows get no pointer cursor and no hover tint in paintEvent; only the switch itself is
    // meant to be used.
    const bool isTappable = row.trailing != Trailing::switchControl;
    if (isTappable)
        setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 6, 10, 6);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(row.icon, row.isHighlighted ? QColor::fromRgba(ViewStyle::kPurple) : QColor(255, 255, 255, 170), 20));
    line->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(row.title, this);
    title->setObjectName(QStringLiteral("layoutRowTitle"));
    // Plain text stops titles and subtitles, which can hold camera names, from being read as rich
    // text.
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: 600; font-size: 13px;"));
    texts->addWidget(title);
    auto* subtitle = new QLabel(row.subtitle, this);
    subtitle->setObjectName(QStringLiteral("layoutRowSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setStyleSheet(QStringLiteral("color: rgba(255,255,255,150); font-size: 11px;"));
    texts->addWidget(subtitle);
    // Stretch 1 lets the text column take the spare width, which pushes the trailing piece to the
    // right edge.
    line->addLayout(texts, 1);
    switch (row.trailing) {
    case Trailing::chevron: {
        auto* chevron = new QLabel(this);
        chevron->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, QColor(255, 255, 255, 140), 18));
        line->addWidget(chevron);
        break;
    }
    case Trailing::clear:
        _clear = new QToolButton(this);
        _clear->setObjectName(QStringLiteral("layoutRowClear"));
        _clear->setIcon(GlyphIcon::icon(GlyphIcon::Kind::close, QColor(255, 255, 255, 200)));
        _clear->setAutoRaise(true);
        _clear->setCursor(Qt::PointingHandCursor);
        // The button's click maps straight onto clearRequested, separate from the row's own
        // tapped.
        connect(_clear, &QToolButton::clicked, this, &LayoutOptionRowView::clearRequested);
        line->addWidget(_clear);
        break;
    case Trailing::valuePill: {
        // The pill is only a readout. It lets mouse events pass through, so a press on it lands on
        // the row and the row's tap steps the value. The arrow hints that it can change.
        auto* pill = new QLabel(row.value + QStringLiteral("  ↕"), this);
        pill->setObjectName(QStringLiteral("layoutRowValue"));
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,20); border-radius: 12px; color: white;"
                                           " font-weight: 700; font-size: 12px; padding: 4px 10px; }"));
        line->addWidget(pill);
        break;
    }
    case Trailing::switchControl:
        _switch = new ToggleSwitch(this);
        _switch->setObjectName(QStringLiteral("layoutRowSwitch"));
        _switch->setAccentColor(QColor::fromRgba(ViewStyle::kGreen));
        // The switch starts at row.isOn. switched is wired to clicked, which QAbstractButton emits
        // on user activation and not on a programmatic state change.
        _switch->setCheckedQuietly(row.isOn);
        connect(_switch, &QAbstractButton::clicked, this, [this](bool on) { emit switched(on); });
        line->addWidget(_switch);
        break;
    }
}

void LayoutOptionRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = _row.isHighlighted ? QColor::fromRgba(ViewStyle::kPurple) : QColor(Qt::white);
    // Highlighted rows use the accent at 0.12 alpha. Otherwise the row is white at 0.06 while
    // pressed or hovered, except switch rows, and fully transparent at rest.
    fill.setAlphaF(_row.isHighlighted ? 0.12 : (isPressed() || isHovered()) && _row.trailing != LayoutOptionRow::Trailing::switchControl ? 0.06 : 0.0);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

}  // namespace vlm::app
