/*
 * Turns the program look into the ordered tiles of the assets grid and gives each tile a key that
 * stays the same across looks. Lower thirds and pictures come first, one tile each, keyed by their
 * id. The scoreboard, logo, slate and ticker follow with an empty id, so they are keyed by kind
 * alone. A label falls back to a localized name when the graphic's own text is blank.
 */
#include "views/screens/live/parts/assets/asset_spec.h"

#include "l10n/app_localizations.h"
#include "views/program/render/slate_card.h"

namespace vlm::app {

QString AssetSpec::key() const
{
    // The kind's enum number and the id, joined by a colon: a lower third with id "a" gives "0:a",
    // and the scoreboard gives "2:". Reordering the enum changes every key.
    return QStringLiteral("%1:%2").arg(int(kind)).arg(QString::fromStdString(id));
}

std::vector<AssetSpec> assetSpecs(const ProgramFx& fx)
{
    using Kind = AssetSpec::Kind;
    std::vector<AssetSpec> specs;
    for (const ProgramLowerThird& third : fx.lowerThirds) {
        // The trimmed title only decides whether the title counts as blank; a title that is not
        // blank is shown untrimmed.
        const QString title = QString::fromStdString(third.title).trimmed();
        specs.push_back({Kind::lowerThird, third.id, GlyphIcon::Kind::note,
                         title.isEmpty() ? AppLocalizations::copy(QStringLiteral("Lower third"), QStringLiteral("แถบชื่อ"))
                                         : QString::fromStdString(third.title),
                         third.shown, {}, true});
    }
    // Pictures are numbered by their place from 1, so removing one renumbers the labels of those
    // after it. Only pictures carry a thumbnail path.
    int position = 0;
    for (const ProgramImageOverlay& overlay : fx.imageOverlays) {
        specs.push_back({Kind::image, overlay.id, GlyphIcon::Kind::playScreen,
                         AppLocalizations::copy(QStringLiteral("Image %1"), QStringLiteral("รูป %1")).arg(++position),
                         overlay.shown, QString::fromStdString(overlay.path), true});
    }
    specs.push_back({Kind::scoreboard, {}, GlyphIcon::Kind::gamepad,
                     AppLocalizations::copy(QStringLiteral("Scoreboard"), QStringLiteral("สกอร์บอร์ด")),
                     fx.scoreboardEnabled, {}, true});
    specs.push_back({Kind::logo, {}, GlyphIcon::Kind::solidBookmark,
                     AppLocalizations::copy(QStringLiteral("Logo"), QStringLiteral("โลโก้")), fx.logoEnabled, {}, true});
    // The slate counts as on for any value except none, and is then labelled with that slate's own
    // name.
    const bool slateOn = fx.slate != ProgramSlate::none;
    specs.push_back({Kind::slate, {}, GlyphIcon::Kind::liveTv,
                     slateOn ? slateLabel(fx.slate, AppLocalizations::current().isThai())
                             : AppLocalizations::copy(QStringLiteral("Slate"), QStringLiteral("สเลท")),
                     slateOn, {}, false});
    // Slate and ticker tiles get canResize false, so their menus offer only Remove.
    const QString ticker = QString::fromStdString(fx.tickerText).trimmed();
    specs.push_back({Kind::ticker, {}, GlyphIcon::Kind::musicQueue,
                     ticker.isEmpty() ? AppLocalizations::copy(QStringLiteral("Ticker"), QStringLiteral("แถบข่าว"))
                                      : QString::fromStdString(fx.tickerText),
                     fx.tickerEnabled, {}, false});
    return specs;
}

}  // namespace vlm::app
