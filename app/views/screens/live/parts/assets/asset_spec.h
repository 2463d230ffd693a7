#pragma once

#include "models/camera/program_fx.h"
#include "views/widgets/glyph_icon.h"

#include <QString>

#include <vector>

namespace vlm::app {

// One graphic of the assets grid, as the program look shows it now.
struct AssetSpec {
    enum class Kind { lowerThird, image, scoreboard, logo, slate, ticker };
    Kind kind = Kind::scoreboard;
    // The lower third's or picture's id; empty for the single graphics.
    std::string id;
    GlyphIcon::Kind icon = GlyphIcon::Kind::dashboard;
    QString label;
    bool isOnAir = false;
    // A picture's file, for its thumbnail.
    QString thumbnailPath;
    bool canResize = false;

    // Identifies the tile across looks.
    QString key() const;
    bool operator==(const AssetSpec&) const = default;
};

// Lower thirds, pictures, then scoreboard, logo, slate and ticker.
std::vector<AssetSpec> assetSpecs(const ProgramFx& fx);

}  // namespace vlm::app
