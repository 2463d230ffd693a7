/*
 * Builds the settings page as a titled scroll column of cards: a status summary, an appearance
 * note and an auto-reconnect switch. Only when DesktopPlatform::isDesktopRuntime() holds does it
 * add a debug section with tappable support-check and update-check rows. The rows share one layout
 * through _infoRow, which places an optional purple icon, a title over a wrapping caption, and an
 * optional trailing control. On load and on every view model change, _render copies monitorEnabled
 * and autoReconnect into the summary chips and the switch, while toggling the switch writes back
 * through setAutoReconnect.
 */
#include "settings_screen.h"

#include "desktop_support_check_screen.h"
#include "platform/desktop_platform.h"
#include "settings_summary_card.h"
#include "settings_texts.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/settings_view_model.h"
#include "views/update/desktop_update_prompt.h"
#include "views/update/update_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/section_header.h"
#include "views/widgets/tap_target.h"
#include "views/widgets/titled_scroll_page.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

SettingsScreen::SettingsScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers), _viewModel(providers.read<SettingsViewModel>())
{
    setObjectName(QStringLiteral("settingsScreen"));
    const TitledScrollPage page = makeTitledScrollPage(this, SettingsTexts::settings(), QStringLiteral("settingsTitle"));
    QVBoxLayout* column = page.column;
    column->setSpacing(12);

    _summary = new SettingsSummaryCard();
    auto* summaryCard = new CardStyle(_summary, page.body);
    summaryCard->setPadding(QMargins(16, 14, 16, 14));
    column->addWidget(summaryCard);

    column->addWidget(new SectionHeader(SettingsTexts::appearance(), {}, page.body));
    auto* theme = _infoRow(GlyphIcon::Kind::palette, SettingsTexts::originalTheme(), SettingsTexts::keepsLightPalette(),
                           nullptr, page.body);
    column->addWidget(new CardStyle(theme, page.body));

    column->addWidget(new SectionHeader(SettingsTexts::broadcast(), {}, page.body));
    // Created without a parent; _infoRow reparents it into the row it builds.
    _autoReconnect = new ToggleSwitch;
    _autoReconnect->setObjectName(QStringLiteral("autoReconnectSwitch"));
    IconControl::setName(_autoReconnect, SettingsTexts::autoReconnect());
    auto* reconnect =
        _infoRow(std::nullopt, SettingsTexts::autoReconnect(), SettingsTexts::autoReconnectHint(), _autoReconnect,
                 page.body);
    column->addWidget(new CardStyle(reconnect, page.body));
    // A user toggle is written to the view model; _render later sets the switch from the stored
    // state.
    connect(_autoReconnect, &ToggleSwitch::toggled, this, [this](bool on) { _viewModel.setAutoReconnect(on); });

    // Outside the desktop runtime the debug section is never built and _debugSection stays null.
    if (DesktopPlatform::isDesktopRuntime()) {
        _debugSection = new QWidget(page.body);
        _debugSection->setObjectName(QStringLiteral("debugSection"));
        auto* debug = new QVBoxLayout(_debugSection);
        debug->setContentsMargins(0, 0, 0, 0);
        debug->setSpacing(12);
        debug->addWidget(new SectionHeader(SettingsTexts::debug(), {}, _debugSection));
        auto* support = new TapTarget(_debugSection);
        support->setObjectName(QStringLiteral("supportCheckRow"));
        auto* supportRow = _infoRow(GlyphIcon::Kind::shield, SettingsTexts::supportCheck(),
                                    SettingsTexts::supportCheckHint(), nullptr, support);
        // The tap target gets its own zero-margin layout so the card fills the tap target's whole
        // area.
        auto* supportLayout = new QVBoxLayout(support);
        supportLayout->setContentsMargins(0, 0, 0, 0);
        supportLayout->addWidget(new CardStyle(supportRow, support));
        connect(support, &TapTarget::tapped, this, &SettingsScreen::openSupportCheck);
        debug->addWidget(support);
        auto* update = new TapTarget(_debugSection);
        update->setObjectName(QStringLiteral("updateCheckRow"));
        auto* updateRow = _infoRow(GlyphIcon::Kind::arrowDown, UpdateTexts::updateCheck(), UpdateTexts::updateCheckHint(),
                                   nullptr, update);
        auto* updateLayout = new QVBoxLayout(update);
        updateLayout->setContentsMargins(0, 0, 0, 0);
        updateLayout->addWidget(new CardStyle(updateRow, update));
        // Each tap builds a fresh DesktopUpdateFlow from the providers and hands the check's
        // coroutine to launch.
        connect(update, &TapTarget::tapped, this,
                [this]() { launch(onCheckDesktopUpdate(DesktopUpdateFlow::forStudio(_providers))); });
        debug->addWidget(update);
        column->addWidget(_debugSection);
    }
    column->addSpacing(32);
    // The stretch takes the leftover height so the cards stay packed at the top when the page is
    // taller than its content.
    column->addStretch(1);

    // Connected before the first _render, so the page shows the current state at once and follows
    // every later change.
    connect(&_viewModel, &StateNotifierBase::changed, this, &SettingsScreen::_render);
    _render();
}

void SettingsScreen::openSupportCheck()
{
    PageStack* navigator = PageStack::nearest(this);
    // With no PageStack above this widget, the tap does nothing.
    if (!navigator)
        return;
    // The pushed screen gets navigator as its parent and an empty completion callback.
    navigator->push(new DesktopSupportCheckScreen(DesktopSupportProber::systemSources(), navigator), [] {});
}

void SettingsScreen::_render()
{
    const SettingsState& state = _viewModel.state();
    _summary->setValues(state.monitorEnabled, state.autoReconnect);
    _autoReconnect->setCheckedQuietly(state.autoReconnect);
}

QWidget* SettingsScreen::_infoRow(std::optional<GlyphIcon::Kind> icon, const QString& title, const QString& subtitle,
                                  QWidget* trailing, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(14);
    // Rows passed std::nullopt, such as auto-reconnect, get no picture, so their text starts at
    // the left margin.
    if (icon) {
        auto* picture = new QLabel(row);
        picture->setPixmap(GlyphIcon::pixmap(*icon, ViewStyle::color(ViewStyle::kPurple), 24));
        layout->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, row);
    heading->setFont(ViewStyle::scaled(heading->font(), 1.0, QFont::DemiBold));
    texts->addWidget(heading);
    auto* caption = ViewStyle::caption(subtitle, row);
    caption->setWordWrap(true);
    texts->addWidget(caption);
    layout->addLayout(texts, 1);
    if (trailing) {
        // Reparenting moves the trailing control into this row, so it is destroyed along with the
        // row.
        trailing->setParent(row);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace vlm::app
