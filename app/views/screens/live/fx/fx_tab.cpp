/*
 * Counts the graphics on air for each Effects tab and gives the tabs their names. activeCounts
 * reads a ProgramFx once and fills the four per-tab counters. FxActiveCounts::of then maps a tab
 * to its counter, and the On tab gets the sum of all four.
 */
#include "fx_tab.h"

#include "l10n/app_localizations.h"

#include <algorithm>

namespace vlm::app {

int FxActiveCounts::of(FxTab tab) const
{
    switch (tab) {
    case FxTab::on:
        return on();
    case FxTab::branding:
        return branding;
    case FxTab::graphics:
        return graphics;
    case FxTab::look:
        return look;
    case FxTab::output:
        return output;
    }
    // Only an out-of-range tab value gets here, and it counts as 0.
    return 0;
}

FxActiveCounts activeCounts(const ProgramFx& fx)
{
    // The generic lambda serves both lists, since it only needs a shown member.
    const auto isShown = [](const auto& item) { return item.shown; };
    FxActiveCounts counts;
    // For example, two shown lower thirds, one shown image overlay, the logo on and the ticker off
    // give 2 + 1 + 1 + 0 = 4.
    counts.branding = static_cast<int>(std::count_if(fx.lowerThirds.begin(), fx.lowerThirds.end(), isShown)) +
                      static_cast<int>(std::count_if(fx.imageOverlays.begin(), fx.imageOverlays.end(), isShown)) +
                      (fx.logoEnabled ? 1 : 0) + (fx.tickerEnabled ? 1 : 0);
    // The clock and the slate count when they are set to anything other than none.
    counts.graphics = (fx.scoreboardEnabled ? 1 : 0) + (fx.clockMode != ProgramClockMode::none ? 1 : 0) +
                      (fx.slate != ProgramSlate::none ? 1 : 0) + (fx.standbyEnabled ? 1 : 0);
    counts.look = (fx.vignetteEnabled ? 1 : 0) + (fx.filter != ProgramFilter::none ? 1 : 0) +
                  (fx.grainEnabled ? 1 : 0) + (fx.fadeToBlack ? 1 : 0);
    counts.output = fx.tiktokEnabled ? 1 : 0;
    return counts;
}

QString tabLabel(FxTab tab)
{
    switch (tab) {
    case FxTab::on:
        return AppLocalizations::copy(QStringLiteral("On"), QStringLiteral("เปิด"));
    case FxTab::branding:
        return AppLocalizations::copy(QStringLiteral("Branding"), QStringLiteral("แบรนด์"));
    case FxTab::graphics:
        return AppLocalizations::copy(QStringLiteral("Graphics"), QStringLiteral("กราฟิก"));
    case FxTab::look:
        return AppLocalizations::copy(QStringLiteral("Look"), QStringLiteral("ภาพ"));
    case FxTab::output:
        return AppLocalizations::copy(QStringLiteral("Output"), QStringLiteral("ภาพออก"));
    }
    // An out-of-range tab gets an empty label.
    return {};
}

}  // namespace vlm::app
