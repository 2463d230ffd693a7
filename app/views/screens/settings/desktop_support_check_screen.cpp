/*
 * Builds the support-check page and runs its probes. The constructor lays out a 56-pixel bar with
 * a back button and title, and a scrolling column with a summary notice that first reads as
 * checking, above an empty tile list. It then starts a DesktopSupportProber owned by the page.
 * When the prober emits finished, _showReport turns its probes into a report, rewrites the
 * summary, appends one CheckTile per item and emits reportShown.
 */
#include "desktop_support_check_screen.h"

#include "check_tile.h"
#include "notice_card.h"
#include "settings_texts.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/titled_scroll_page.h"
#include "views/widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

DesktopSupportCheckScreen::DesktopSupportCheckScreen(DesktopSupportProber::Sources sources, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopSupportCheckScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(16);
    _back = new QToolButton(bar);
    _back->setObjectName(QStringLiteral("supportCheckBack"));
    _back->setAutoRaise(true);
    _back->setIcon(GlyphIcon::icon(GlyphIcon::Kind::back, QColor::fromRgba(AppTheme::kOnSurface)));
    _back->setIconSize(QSize(24, 24));
    _back->setFixedSize(48, 48);
    IconControl::setName(_back, WidgetTexts::back());
    row->addWidget(_back);
    auto* title = new QLabel(SettingsTexts::supportCheck(), bar);
    title->setObjectName(QStringLiteral("supportCheckTitle"));
    title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    row->addWidget(title, 1);
    layout->addWidget(bar);

    const auto [body, column] = addScrollingColumn(this, layout);
    _summary = new NoticeCard(body);
    _summary->setObjectName(QStringLiteral("supportSummary"));
    _summary->setContent(GlyphIcon::Kind::sensors, ViewStyle::kGrey, SettingsTexts::checking(), QString());
    column->addWidget(_summary);
    column->addSpacing(12);
    _tiles = new QVBoxLayout;
    _tiles->setSpacing(8);
    column->addLayout(_tiles);
    column->addStretch(1);

    // Back pops the nearest PageStack found from the parent; with none, the click does nothing.
    connect(_back, &QToolButton::clicked, this, [this] {
        if (PageStack* navigator = PageStack::nearest(parentWidget()))
            navigator->pop();
    });
    // The finished connection is made before start(), so no finished signal from this run can be
    // missed.
    _prober = new DesktopSupportProber(std::move(sources), this);
    connect(_prober, &DesktopSupportProber::finished, this, &DesktopSupportCheckScreen::_showReport);
    _prober->start();
}

void DesktopSupportCheckScreen::_showReport()
{
    // The summary follows a fixed order: any blocker wins over partial items, which win over
    // ready, e.g. 1 blocked and 2 partial items give the blocked title with a count of 1.
    _report = DesktopSupportCheck::run(_prober->probes());
    // The summary never claims more than the rows below it show.
    if (_report->hasBlocker())
        _summary->setContent(GlyphIcon::Kind::warning, ViewStyle::kOrange,
                             SettingsTexts::blockedTitle(_report->blockerCount()), SettingsTexts::blockedBody());
    else if (_report->partialCount() > 0)
        _summary->setContent(GlyphIcon::Kind::report, ViewStyle::kOrange,
                             SettingsTexts::limitedTitle(_report->partialCount()), SettingsTexts::limitedBody());
    else
        _summary->setContent(GlyphIcon::Kind::checkCircle, ViewStyle::kGreen, SettingsTexts::readyTitle(),
                             SettingsTexts::readyBody());
    // Tiles are parented to the screen and added in the report's item order.
    for (const DesktopSupportItem& item : _report->items)
        _tiles->addWidget(new CheckTile(item, this));
    emit reportShown();
}

}  // namespace vlm::app
