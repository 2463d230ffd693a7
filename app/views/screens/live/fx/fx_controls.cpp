/*
 * Builds the small controls of the effects sheets: a switch that reports clicks but keeps showing
 * the value it was built with, a rounded action button, a wrapping sub-row indented under the
 * rows' text, and FxChip, a hand-painted button that pops a menu of FxMenuItem entries. Chips and
 * action buttons share one font and the 150 px label width, so a long label is cut the same way in
 * both, and withWholeText puts the uncut label at the head of the tooltip. An FxChip keeps a
 * pointer to its open menu, refuses a second popup while one is open, and forgets the pointer when
 * the menu is destroyed.
 */
#include "fx_controls.h"

#include "fx_row.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/theme_button.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace vlm::app {

namespace {

constexpr int kChipHeight = 30;
constexpr int kChipIcon = 15;
// The rows' text column: row padding, icon square and its gap.
constexpr int kTextIndent = 10 + 34 + 12;

// Shared by chip painting, chip sizing and the action button's elision, so the width measured and
// the width drawn agree.
QFont chipFont()
{
    return AppTheme::font(TextRole::labelLarge, 600);
}

// A cut label's whole text leads its tooltip.
QString withWholeText(const QString& tooltip, const QString& label, const QString& shown)
{
    // An uncut label adds nothing to the tooltip. A cut one leads on its own line above the
    // tooltip, or stands alone when the tooltip is empty.
    if (shown == label)
        return tooltip;
    return tooltip.isEmpty() ? label : label + QLatin1Char('\n') + tooltip;
}

}  // namespace

ToggleSwitch* fxSwitch(const std::function<void(bool)>& change, bool value)
{
    auto* toggle = new ToggleSwitch;
    toggle->setObjectName(QStringLiteral("fxSwitch"));
    toggle->setAccentColor(QColor::fromRgba(ViewStyle::kGreen));
    // Starts on the program's value; the click handler below puts the same value back.
    toggle->setCheckedQuietly(value);
    // It shows what is on the program, never the click: a dialog the click opens may end in
    // nothing, and the sheet is built anew only when the program changes.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle, change, value](bool checked) {
        // Whatever the click did to the check state, value is restored, while change still
        // receives checked, the state the click asked for.
        toggle->setCheckedQuietly(value);
        // With an empty change the switch still takes clicks but only snaps back.
        if (change)
            change(checked);
    });
    return toggle;
}

QPushButton* actionSquare(const QString& label, std::function<void()> action, std::optional<GlyphIcon::Kind> icon,
                          const QString& tooltip)
{
    // A label may carry a name the user typed: cut like the chips' labels, told whole in the tooltip.
    const QString shown = QFontMetrics(chipFont()).elidedText(label, Qt::ElideRight, FxChip::kLabelMaxWidth);
    auto* button = new QPushButton(buttonLabel(shown));
    button->setObjectName(QStringLiteral("fxActionSquare"));
    // The accessible name keeps the whole label, not the cut one.
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(chipFont());
    if (icon)
        button->setIcon(GlyphIcon::icon(*icon, Qt::white));
    button->setIconSize(QSize(kChipIcon, kChipIcon));
    button->setToolTip(withWholeText(tooltip, label, shown));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgba(255, 255, 255, 20);"
                                         " border: none; border-radius: 8px; padding: 6px 10px; }"
                                         "QPushButton:hover { background: rgba(255, 255, 255, 34); }"
                                         "QPushButton:disabled { color: rgba(255, 255, 255, 80);"
                                         " background: rgba(255, 255, 255, 8); }"));
    // An empty action disables the button and leaves it unconnected, so a disabled button has
    // nothing to call.
    button->setEnabled(static_cast<bool>(action));
    if (action)
        QObject::connect(button, &QPushButton::clicked, button, [action]() { action(); });
    return button;
}

QWidget* fxSubRow(const std::vector<QWidget*>& controls)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("fxSubRow"));
    auto* outer = new QHBoxLayout(holder);
    // The left margin of 10 + 34 + 12 = 56 px lines the controls up under the rows' titles; 4 px
    // below separates this sub-row from what follows.
    outer->setContentsMargins(kTextIndent, 0, 0, 4);
    auto* flowHolder = new QWidget(holder);
    // The flow layout sits in its own widget so that widget can take the row's stretch (factor 1)
    // and wrap within the width the outer row gives it.
    auto* flow = new FlowLayout(flowHolder, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : controls)
        flow->addWidget(control);
    outer->addWidget(flowHolder, 1);
    return holder;
}

FxChip::FxChip(GlyphIcon::Kind icon, const QColor& iconColor, const QString& label, const QString& tooltip,
               std::vector<FxMenuItem> items, bool marksCurrent, QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _iconColor(iconColor), _label(label), _items(std::move(items)),
      _marksCurrent(marksCurrent)
{
    setObjectName(QStringLiteral("fxChip"));
    // Text and accessible name hold the whole label; only painting and sizing use the cut one.
    setText(label);
    setAccessibleName(label);
    // The tooltip is worked out once, from the label as given here.
    setToolTip(withWholeText(tooltip, label, shownLabel()));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &FxChip::_open);
}

void FxChip::lock(const QString& notice)
{
    // An empty notice unlocks the chip again, because isLocked tests for a non-empty notice.
    _lockNotice = notice;
}

QString FxChip::shownLabel() const
{
    return QFontMetrics(chipFont()).elidedText(_label, Qt::ElideRight, kLabelMaxWidth);
}

QSize FxChip::sizeHint() const
{
    const int labelWidth = QFontMetrics(chipFont()).horizontalAdvance(shownLabel());
    // The width adds up the painted pieces left to right: 10 px pad, 15 px icon, 6 px gap, label,
    // 4 px gap, 12 px arrow area, 8 px pad. For example, a 60 px label gives 10 + 15 + 6 + 60 + 4
    // + 12 + 8 = 115 px by 30 px.
    return {10 + kChipIcon + 6 + labelWidth + 4 + 12 + 8, kChipHeight};
}

void FxChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(body, QColor::fromRgbF(1, 1, 1, underMouse() ? 0.13f : 0.08f));
    qreal x = 10;
    GlyphIcon::paint(painter, _icon, _iconColor, QRectF(x, (height() - kChipIcon) / 2.0, kChipIcon, kChipIcon));
    x += kChipIcon + 6;
    painter.setFont(chipFont());
    painter.setPen(Qt::white);
    const QString shown = shownLabel();
    const int labelWidth = painter.fontMetrics().horizontalAdvance(shown);
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    x += labelWidth + 4;
    // The drop-down arrow.
    const qreal middle = height() / 2.0;
    QPainterPath arrow;
    // A downward triangle 8 px wide and 5 px tall, starting 2 px into the 12 px arrow area that
    // sizeHint reserves.
    arrow.moveTo(x + 2, middle - 2);
    arrow.lineTo(x + 10, middle - 2);
    arrow.lineTo(x + 6, middle + 3);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor::fromRgba(ViewStyle::kGrey));
}

void FxChip::_open()
{
    // The lock is checked before the open-menu guard, so a locked chip only ever shows its notice
    // under its bottom-left corner.
    if (isLocked()) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), _lockNotice, this);
        return;
    }
    // While a menu is open, further clicks do nothing.
    if (_menu)
        return;
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("fxChipMenu"));
    // Deleting on close fires destroyed, which clears _menu below, so the next click builds a
    // fresh menu from _items.
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    _menu->setStyleSheet(QStringLiteral("QMenu::item { height: %1px; padding: 0px 20px 0px 8px; }")
                             .arg(kMenuItemHeight));
    // Only chips set to large items get the 24 px font; the others keep the menu's default.
    if (_hasLargeItems) {
        QFont large = _menu->font();
        large.setPixelSize(24);
        _menu->setFont(large);
    }
    const QIcon check = GlyphIcon::icon(GlyphIcon::Kind::check, QColor::fromRgba(FxRow::kAccent));
    for (const FxMenuItem& item : _items) {
        QAction* action = _menu->addAction(item.label);
        action->setEnabled(item.isEnabled);
        if (_marksCurrent && item.isCurrent)
            action->setIcon(check);
        // The property matches the check icon and is false for every item whenever marksCurrent is
        // off.
        action->setProperty("isCurrent", _marksCurrent && item.isCurrent);
        // The callback is copied into the connection; an empty one makes the item do nothing.
        const auto choose = item.choose;
        connect(action, &QAction::triggered, this, [choose]() {
            if (choose)
                choose();
        });
    }
    connect(_menu, &QObject::destroyed, this, [this]() { _menu = nullptr; });
    // popup does not block: _open returns at once, and the item's callback runs later, when the
    // user chooses.
    _menu->popup(mapToGlobal(QPoint(0, height())));
}

}  // namespace vlm::app
