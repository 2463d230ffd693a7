#pragma once

#include "views/widgets/glyph_icon.h"

#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace vlm::app {

class AppLocalizations;

// One live service the Radio screen knows by name, with where its stream key is found.
struct LivePlatformGuide {
    // Shown as it is, in every language.
    QString displayName;
    // Lower case; looked for in server URLs.
    QString matchWord;
    QString dashboardLink;
    GlyphIcon::Kind icon = GlyphIcon::Kind::playScreen;

    // The four services, in the order of matching and of the how-to sheet.
    static const std::array<LivePlatformGuide, 4>& all();
};

// The first guide whose match word occurs anywhere in the URL, ignoring case.
std::optional<LivePlatformGuide> livePlatformGuideForUrl(const QString& serverUrl);

// The help text of the service with that match word; empty for any other word.
QString connectHelpFor(const AppLocalizations& localizations, const QString& matchWord);

// Puts the guide's dashboard link on the clipboard and says so in a message on from's window.
void copyDashboardLink(const LivePlatformGuide& guide, QWidget* from);

}  // namespace vlm::app
