#pragma once

#include "views/widgets/glyph_icon.h"

#include <QString>

#include <vector>

namespace vlm::app {

class AppLocalizations;

enum class NavId { live, playlist, cameras, radio, effects, soundPads, record, settings, djMode };
enum class NavGroup { primary, audio, capture, app };
// `body` replaces the shown screen; `overlay` opens over it and is never the selection.
enum class NavPresentation { body, overlay };

// One place the Main's navigation can take the user.
struct NavDestinationSpec {
    NavId id = NavId::live;
    GlyphIcon::Kind icon = GlyphIcon::Kind::liveTv;
    NavGroup group = NavGroup::primary;
    NavPresentation presentation = NavPresentation::body;

    QString label(const AppLocalizations& localizations) const;
};

// The destinations the pane lists, in order. `djMode` has a label but is not listed.
const std::vector<NavDestinationSpec>& navDestinations();
QString navLabel(const AppLocalizations& localizations, NavId id);
// Empty for `primary`, which has no header.
QString navGroupLabel(const AppLocalizations& localizations, NavGroup group);

}  // namespace vlm::app
