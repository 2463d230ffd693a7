/*
 * Fills the inherited summary card with three status pills in a fixed order: theme, headphone
 * monitor and auto-reconnect. The theme pill is set once in the constructor and stays active.
 * setValues refreshes the other two through _setChip, which picks the icon by index, tints it by
 * activity and names the pill for tooltips and screen readers.
 */
#include "settings_summary_card.h"

#include "settings_texts.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"

namespace vlm::app {

namespace {

constexpr GlyphIcon::Kind kChipIcons[3] = {GlyphIcon::Kind::contrast, GlyphIcon::Kind::headphones, GlyphIcon::Kind::sync};

}  // namespace

SettingsSummaryCard::SettingsSummaryCard(QWidget* parent)
    : SummaryCard(SettingsTexts::systemStatus(), GlyphIcon::Kind::settings, PillPlace::below, parent)
{
    setObjectName(QStringLiteral("settingsSummaryCard"));
    // _subjects[0] stays empty, so the theme pill is named by its label alone.
    _subjects[1] = SettingsTexts::headphoneMonitor();
    _subjects[2] = SettingsTexts::autoReconnect();
    for (StatusPill*& chip : _chips) {
        chip = addPill(QStringLiteral("settingChip"));
        chip->setMaximumTextWidth(kMaxChipLabelWidth);
    }
    _setChip(0, SettingsTexts::originalTheme(), true);
}

void SettingsSummaryCard::setValues(bool monitorEnabled, bool autoReconnect)
{
    _setChip(1, SettingsTexts::enabled(monitorEnabled), monitorEnabled);
    _setChip(2, SettingsTexts::enabled(autoReconnect), autoReconnect);
}

// A chip whose label is only a value ("Enabled") says in its tooltip and accessible name what
// the value is of.
void SettingsSummaryCard::_setChip(int index, const QString& label, bool active)
{
    StatusPill* chip = _chips[index];
    const QRgb tone = active ? AppTheme::kPrimary : ViewStyle::kGrey;
    chip->setValues(GlyphIcon::pixmap(kChipIcons[index], ViewStyle::color(tone), 16), label, tone);
    // For example, the subject Headphone monitor with the label Enabled gives "Headphone monitor:
    // Enabled".
    const QString name = _subjects[index].isEmpty() ? label : SettingsTexts::chipName(_subjects[index], label);
    chip->setToolTip(name);
    chip->setAccessibleName(name);
}

StatusPill* SettingsSummaryCard::chip(int index) const
{
    return _chips[index];
}

}  // namespace vlm::app
