#include "settings_summary_card.h"

#include "setting_chip.h"
#include "settings_texts.h"
#include "theme/view_style.h"
#include "views/widgets/card_style.h"
#include "views/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

SettingsSummaryCard::SettingsSummaryCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsSummaryCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto* icon = new QLabel(body);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::settings, ViewStyle::color(ViewStyle::kPurple), 22));
    heading->addWidget(icon);
    auto* title = new QLabel(SettingsTexts::systemStatus(), body);
    title->setObjectName(QStringLiteral("systemStatusTitle"));
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    heading->addWidget(title, 1);
    column->addLayout(heading);

    auto* chips = new QWidget(body);
    auto* flow = new FlowLayout(chips, 8);
    const GlyphIcon::Kind icons[3] = {GlyphIcon::Kind::contrast, GlyphIcon::Kind::headphones, GlyphIcon::Kind::sync};
    const QString subjects[3] = {QString(), SettingsTexts::headphoneMonitor(), SettingsTexts::autoReconnect()};
    for (int i = 0; i < 3; ++i) {
        _chips[i] = new SettingChip(icons[i], subjects[i], chips);
        flow->addWidget(_chips[i]);
    }
    _chips[0]->setValue(SettingsTexts::originalTheme(), true);
    column->addWidget(chips);

    auto* card = new CardStyle(body, this);
    card->setPadding(QMargins(16, 14, 16, 14));
    outer->addWidget(card);
}

void SettingsSummaryCard::setValues(bool monitorEnabled, bool autoReconnect)
{
    _chips[1]->setValue(SettingsTexts::enabled(monitorEnabled), monitorEnabled);
    _chips[2]->setValue(SettingsTexts::enabled(autoReconnect), autoReconnect);
}

SettingChip* SettingsSummaryCard::chip(int index) const
{
    return _chips[index];
}

}  // namespace vlm::app
