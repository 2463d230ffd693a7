/*
 * Builds one rail row of icon, elided label, optional subtitle and switch, and keeps the switch
 * showing the value pushed in through setValues. A click does not keep its own result: it only
 * emits changed, and the new value arrives with the next setValues. Disabled rows are faded
 * through an opacity effect that is switched on only while the row is disabled.
 */
#include "option_toggle.h"

#include "console_palette.h"
#include "theme/view_style.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/toggle_switch.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kToggleIconSize = 18;
constexpr double kToggleDisabledOpacity = 0.55;

}  // namespace

OptionToggle::OptionToggle(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    _icon = new QLabel(this);
    _icon->setFixedSize(kToggleIconSize, kToggleIconSize);
    row->addWidget(_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    _label = new ElidedLabel(this);
    _label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(ViewStyle::css(ConsolePalette::kText)));
    texts->addWidget(_label);
    _subtitle = new QLabel(this);
    _subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(ViewStyle::css(ConsolePalette::kMutedText)));
    _subtitle->hide();
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    _switch = new ToggleSwitch(this);
    _switch->setObjectName(objectName + QStringLiteral("Switch"));
    _switch->setAccentColor(QColor::fromRgba(ConsolePalette::kGreen));
    row->addWidget(_switch);
    // The switch flips only when the view model publishes the new value.
    connect(_switch, &ToggleSwitch::clicked, this, [this]() {
        // Inverts the checked state without a signal after the click, so the row goes on showing
        // the last published value until setValues sets it. changed is emitted only while the
        // row's action is enabled.
        _switch->setCheckedQuietly(!_switch->isChecked());
        if (_isEnabled)
            emit changed();
    });
    // The effect is created once here and reused by setValues, which casts graphicsEffect() back
    // to QGraphicsOpacityEffect. Installing a different effect elsewhere would break that cast.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

void OptionToggle::setValues(GlyphIcon::Kind icon, const QString& label, bool value, bool isEnabled, const QString& subtitle)
{
    _icon->setPixmap(GlyphIcon::pixmap(icon, QColor::fromRgba(ConsolePalette::kText), kToggleIconSize));
    _label->setFullText(label);
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
    // This is the same quiet setter the click handler uses, so pushing a published value emits
    // nothing, as a click would.
    _switch->setCheckedQuietly(value);
    _switch->setEnabled(isEnabled);
    _isEnabled = isEnabled;
    auto* fade = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    fade->setOpacity(isEnabled ? 1.0 : kToggleDisabledOpacity);
    // An effect renders its widget through QWidget::render, which walks the whole window's
    // widgets at every paint: an enabled toggle paints as it is.
    fade->setEnabled(!isEnabled);
}

QString OptionToggle::label() const
{
    return _label->fullText();
}

QString OptionToggle::subtitle() const
{
    return _subtitle->text();
}

bool OptionToggle::value() const
{
    return _switch->isChecked();
}

}  // namespace vlm::app
