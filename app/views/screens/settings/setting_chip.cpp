/*
 * Shows one setting as a pill. The constructor lays out an icon and a width-capped bold label.
 * setValue redraws both in the accent or grey tone, sets the tooltip and accessible name, and
 * restyles the background. label() returns the full text kept in _text, not the elided text on
 * screen.
 */
#include "setting_chip.h"

#include "settings_texts.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

SettingChip::SettingChip(GlyphIcon::Kind icon, const QString& subject, QWidget* parent)
    : QWidget(parent), _iconKind(icon), _subject(subject)
{
    setObjectName(QStringLiteral("settingChip"));
    setMinimumHeight(32);
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(6);
    _icon = new QLabel(this);
    row->addWidget(_icon);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("settingChipLabel"));
    _label->setFont(ViewStyle::scaled(_label->font(), 0.95, QFont::Bold));
    _label->setMaximumWidth(kMaxLabelWidth);
    row->addWidget(_label);
}

void SettingChip::setValue(const QString& label, bool active)
{
    _text = label;
    _active = active;
    const QRgb tone = active ? AppTheme::kPrimary : ViewStyle::kGrey;
    _icon->setPixmap(GlyphIcon::pixmap(_iconKind, ViewStyle::color(tone), 16));
    // Elides with the bold font set in the constructor, so a label wider than 180 px ends in an
    // ellipsis.
    _label->setText(_label->fontMetrics().elidedText(label, Qt::ElideRight, kMaxLabelWidth));
    const QString name = _subject.isEmpty() ? label : SettingsTexts::chipName(_subject, label);
    setToolTip(name);
    setAccessibleName(name);
    // The background takes the tone at 0.12 alpha, and labels inside take the full tone.
    ViewStyle::setCss(this, QStringLiteral("#settingChip { background: %1; border-radius: 15px; } QLabel { color: %2; }")
                                .arg(ViewStyle::css(tone, 0.12), ViewStyle::css(tone)));
}

QString SettingChip::label() const
{
    return _text;
}

}  // namespace vlm::app
