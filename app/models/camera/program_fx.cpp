/*
 * Holds the program's overlay and effect settings and moves them between partial updates, JSON and
 * a hash. copyWith applies a ProgramFxChanges in which each engaged optional replaces one member.
 * toJson writes every member under its own key, with enums by value name, and fromJson reads them
 * back through JsonFieldReader, using a default-constructed ProgramFx for missing keys. Lower
 * thirds come either from the current list or, for older data, from single-caption keys folded
 * into one entry. The std::hash specialisation combines the same members that toJson writes.
 */
#include "models/camera/program_fx.h"

#include "models/camera/camera_text.h"
#include "models/camera/json_field_reader.h"
#include "models/camera/value_hash.h"

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// A list or null; other elements than objects are skipped.
std::optional<std::vector<ProgramImageOverlay>> readImageOverlays(JsonFieldReader& reader)
{
    // A missing key gives an empty list, not a failure. A present key that is not an array, or any
    // object element ProgramImageOverlay cannot read, fails the whole read.
    std::vector<ProgramImageOverlay> overlays;
    const Json* list = reader.find("imageOverlays");
    if (list == nullptr)
        return overlays;
    if (!list->is_array())
        return std::nullopt;
    for (const auto& element : *list) {
        if (!element.is_object())
            continue;
        auto overlay = ProgramImageOverlay::fromJson(element);
        if (!overlay)
            return std::nullopt;
        overlays.push_back(std::move(*overlay));
    }
    return overlays;
}

// Folds the element hashes in order, so the same items in another order hash differently; an empty
// list hashes to 0.
template <typename T>
std::size_t listHash(const std::vector<T>& items)
{
    std::size_t seed = 0;
    for (const auto& item : items)
        combineHash(seed, std::hash<T>{}(item));
    return seed;
}

}  // namespace

// Copies the current settings and overwrites only the members whose optional in changes is set.
// For example, changes holding just teamAScore = 3 leave every other member as it was. A set
// optional always wins, even when it holds the current value.
ProgramFx ProgramFx::copyWith(const ProgramFxChanges& changes) const
{
    ProgramFx copy = *this;
    if (changes.lowerThirds)
        copy.lowerThirds = *changes.lowerThirds;
    if (changes.logoEnabled)
        copy.logoEnabled = *changes.logoEnabled;
    if (changes.logoCorner)
        copy.logoCorner = *changes.logoCorner;
    if (changes.logoCustomPath)
        copy.logoCustomPath = *changes.logoCustomPath;
    if (changes.logoOffsetX)
        copy.logoOffsetX = *changes.logoOffsetX;
    if (changes.logoOffsetY)
        copy.logoOffsetY = *changes.logoOffsetY;
    if (changes.logoScale)
        copy.logoScale = *changes.logoScale;
    if (changes.scoreboardOffsetX)
        copy.scoreboardOffsetX = *changes.scoreboardOffsetX;
    if (changes.scoreboardOffsetY)
        copy.scoreboardOffsetY = *changes.scoreboardOffsetY;
    if (changes.fadeToBlack)
        copy.fadeToBlack = *changes.fadeToBlack;
    if (changes.slate)
        copy.slate = *changes.slate;
    if (changes.slateText)
        copy.slateText = *changes.slateText;
    if (changes.pipCorner)
        copy.pipCorner = *changes.pipCorner;
    if (changes.pipScale)
        copy.pipScale = *changes.pipScale;
    if (changes.splitDirection)
        copy.splitDirection = *changes.splitDirection;
    if (changes.splitRatio)
        copy.splitRatio = *changes.splitRatio;
    if (changes.gridArrangement)
        copy.gridArrangement = *changes.gridArrangement;
    if (changes.layoutBorderless)
        copy.layoutBorderless = *changes.layoutBorderless;
    if (changes.roundedCorners)
        copy.roundedCorners = *changes.roundedCorners;
    if (changes.scoreboardEnabled)
        copy.scoreboardEnabled = *changes.scoreboardEnabled;
    if (changes.scoreboardStyle)
        copy.scoreboardStyle = *changes.scoreboardStyle;
    if (changes.scoreboardScale)
        copy.scoreboardScale = *changes.scoreboardScale;
    if (changes.scoreboardTitle)
        copy.scoreboardTitle = *changes.scoreboardTitle;
    if (changes.teamAName)
        copy.teamAName = *changes.teamAName;
    if (changes.teamBName)
        copy.teamBName = *changes.teamBName;
    if (changes.teamAScore)
        copy.teamAScore = *changes.teamAScore;
    if (changes.teamBScore)
        copy.teamBScore = *changes.teamBScore;
    if (changes.teamALogoPath)
        copy.teamALogoPath = *changes.teamALogoPath;
    if (changes.teamBLogoPath)
        copy.teamBLogoPath = *changes.teamBLogoPath;
    if (changes.teamAColor)
        copy.teamAColor = *changes.teamAColor;
    if (changes.teamBColor)
        copy.teamBColor = *changes.teamBColor;
    if (changes.clockMode)
        copy.clockMode = *changes.clockMode;
    if (changes.countdownEndMs)
        copy.countdownEndMs = *changes.countdownEndMs;
    if (changes.filter)
        copy.filter = *changes.filter;
    if (changes.transition)
        copy.transition = *changes.transition;
    if (changes.videoOutEnabled)
        copy.videoOutEnabled = *changes.videoOutEnabled;
    if (changes.tickerEnabled)
        copy.tickerEnabled = *changes.tickerEnabled;
    if (changes.tickerText)
        copy.tickerText = *changes.tickerText;
    if (changes.vignetteEnabled)
        copy.vignetteEnabled = *changes.vignetteEnabled;
    if (changes.grainEnabled)
        copy.grainEnabled = *changes.grainEnabled;
    if (changes.standbyEnabled)
        copy.standbyEnabled = *changes.standbyEnabled;
    if (changes.standbyCountdownEndMs)
        copy.standbyCountdownEndMs = *changes.standbyCountdownEndMs;
    if (changes.aspect)
        copy.aspect = *changes.aspect;
    // Lists are replaced whole, not merged: setting imageOverlays to an empty list removes every
    // overlay.
    if (changes.imageOverlays)
        copy.imageOverlays = *changes.imageOverlays;
    if (changes.programImagePath)
        copy.programImagePath = *changes.programImagePath;
    if (changes.captureTarget)
        copy.captureTarget = *changes.captureTarget;
    if (changes.tiktokEnabled)
        copy.tiktokEnabled = *changes.tiktokEnabled;
    if (changes.tiktokHandle)
        copy.tiktokHandle = *changes.tiktokHandle;
    if (changes.tiktokCaption)
        copy.tiktokCaption = *changes.tiktokCaption;
    if (changes.tiktokActionRail)
        copy.tiktokActionRail = *changes.tiktokActionRail;
    if (changes.tiktokSoundLabel)
        copy.tiktokSoundLabel = *changes.tiktokSoundLabel;
    return copy;
}

// Writes every member, defaults included, so a saved object always carries the full set of keys.
Json ProgramFx::toJson() const
{
    Json json = Json::object();
    // The lowerThirds array is written even when empty. Data written here therefore always takes
    // the list path in _migrateLowerThirds, never the older keys.
    json["lowerThirds"] = Json::array();
    for (const auto& item : lowerThirds)
        json["lowerThirds"].push_back(item.toJson());
    json["logoEnabled"] = logoEnabled;
    json["logoCorner"] = std::string(valueName(logoCorner));
    json["logoCustomPath"] = logoCustomPath;
    json["logoOffsetX"] = logoOffsetX;
    json["logoOffsetY"] = logoOffsetY;
    json["logoScale"] = logoScale;
    json["scoreboardOffsetX"] = scoreboardOffsetX;
    json["scoreboardOffsetY"] = scoreboardOffsetY;
    json["fadeToBlack"] = fadeToBlack;
    json["slate"] = std::string(valueName(slate));
    json["slateText"] = slateText;
    json["pipCorner"] = std::string(valueName(pipCorner));
    json["pipScale"] = pipScale;
    json["splitDirection"] = std::string(valueName(splitDirection));
    json["splitRatio"] = std::string(valueName(splitRatio));
    json["gridArrangement"] = std::string(valueName(gridArrangement));
    json["layoutBorderless"] = layoutBorderless;
    json["roundedCorners"] = roundedCorners;
    json["scoreboardEnabled"] = scoreboardEnabled;
    json["scoreboardStyle"] = std::string(valueName(scoreboardStyle));
    json["scoreboardScale"] = scoreboardScale;
    json["scoreboardTitle"] = scoreboardTitle;
    json["teamAName"] = teamAName;
    json["teamBName"] = teamBName;
    json["teamAScore"] = teamAScore;
    json["teamBScore"] = teamBScore;
    json["teamALogoPath"] = teamALogoPath;
    json["teamBLogoPath"] = teamBLogoPath;
    json["teamAColor"] = teamAColor;
    json["teamBColor"] = teamBColor;
    json["clockMode"] = std::string(valueName(clockMode));
    json["countdownEndMs"] = countdownEndMs;
    json["filter"] = std::string(valueName(filter));
    json["transition"] = std::string(valueName(transition));
    json["videoOutEnabled"] = videoOutEnabled;
    json["tickerEnabled"] = tickerEnabled;
    json["tickerText"] = tickerText;
    json["vignetteEnabled"] = vignetteEnabled;
    json["grainEnabled"] = grainEnabled;
    json["standbyEnabled"] = standbyEnabled;
    json["standbyCountdownEndMs"] = standbyCountdownEndMs;
    json["aspect"] = std::string(valueName(aspect));
    json["imageOverlays"] = Json::array();
    for (const auto& item : imageOverlays)
        json["imageOverlays"].push_back(item.toJson());
    json["programImagePath"] = programImagePath;
    json["captureTarget"] = std::string(valueName(captureTarget));
    json["tiktokEnabled"] = tiktokEnabled;
    json["tiktokHandle"] = tiktokHandle;
    json["tiktokCaption"] = tiktokCaption;
    json["tiktokActionRail"] = tiktokActionRail;
    json["tiktokSoundLabel"] = tiktokSoundLabel;
    return json;
}

// A missing key falls back to the member's default. A key of the wrong type is left to the
// reader's failure flag, which is checked after every read is done.
std::optional<ProgramFx> ProgramFx::fromJson(const Json& json)
{
    const ProgramFx defaults;
    JsonFieldReader reader(json);
    // A reader that has already failed on the input alone ends the read before any member is
    // built.
    if (reader.hasFailed())
        return std::nullopt;
    ProgramFx fx;
    // Lower thirds are read from the raw JSON rather than through the reader, and a failure there
    // returns at once.
    auto lowerThirds = _migrateLowerThirds(json);
    if (!lowerThirds)
        return std::nullopt;
    fx.lowerThirds = std::move(*lowerThirds);
    fx.logoEnabled = reader.flag("logoEnabled", defaults.logoEnabled);
    fx.logoCorner = reader.choice("logoCorner", defaults.logoCorner);
    fx.logoCustomPath = reader.text("logoCustomPath", defaults.logoCustomPath);
    // Offsets are bounded to -1..1 and the logo scale to 0.05..0.6; the pip and scoreboard scales
    // below pass their own bounds.
    fx.logoOffsetX = reader.clampedReal("logoOffsetX", defaults.logoOffsetX, -1, 1);
    fx.logoOffsetY = reader.clampedReal("logoOffsetY", defaults.logoOffsetY, -1, 1);
    fx.logoScale = reader.clampedReal("logoScale", defaults.logoScale, 0.05, 0.6);
    fx.scoreboardOffsetX = reader.clampedReal("scoreboardOffsetX", defaults.scoreboardOffsetX, -1, 1);
    fx.scoreboardOffsetY = reader.clampedReal("scoreboardOffsetY", defaults.scoreboardOffsetY, -1, 1);
    fx.fadeToBlack = reader.flag("fadeToBlack", defaults.fadeToBlack);
    fx.slate = reader.choice("slate", defaults.slate);
    fx.slateText = reader.text("slateText", defaults.slateText);
    fx.pipCorner = reader.choice("pipCorner", defaults.pipCorner);
    fx.pipScale = reader.clampedReal("pipScale", defaults.pipScale, 0.2, 0.5);
    fx.splitDirection = reader.choice("splitDirection", defaults.splitDirection);
    fx.splitRatio = reader.choice("splitRatio", defaults.splitRatio);
    fx.gridArrangement = reader.choice("gridArrangement", defaults.gridArrangement);
    fx.layoutBorderless = reader.flag("layoutBorderless", defaults.layoutBorderless);
    fx.roundedCorners = reader.flag("roundedCorners", defaults.roundedCorners);
    fx.scoreboardEnabled = reader.flag("scoreboardEnabled", defaults.scoreboardEnabled);
    fx.scoreboardStyle = reader.choice("scoreboardStyle", defaults.scoreboardStyle);
    fx.scoreboardScale = reader.clampedReal("scoreboardScale", defaults.scoreboardScale, 0.5, 2.5);
    fx.scoreboardTitle = reader.text("scoreboardTitle", defaults.scoreboardTitle);
    fx.teamAName = reader.text("teamAName", defaults.teamAName);
    fx.teamBName = reader.text("teamBName", defaults.teamBName);
    fx.teamAScore = reader.integer("teamAScore", defaults.teamAScore);
    fx.teamBScore = reader.integer("teamBScore", defaults.teamBScore);
    fx.teamALogoPath = reader.text("teamALogoPath", defaults.teamALogoPath);
    fx.teamBLogoPath = reader.text("teamBLogoPath", defaults.teamBLogoPath);
    fx.teamAColor = reader.wholeNumber("teamAColor", defaults.teamAColor);
    fx.teamBColor = reader.wholeNumber("teamBColor", defaults.teamBColor);
    fx.clockMode = reader.choice("clockMode", defaults.clockMode);
    fx.countdownEndMs = reader.wholeNumber("countdownEndMs", defaults.countdownEndMs);
    fx.filter = reader.choice("filter", defaults.filter);
    fx.transition = reader.choice("transition", defaults.transition);
    fx.videoOutEnabled = reader.flag("videoOutEnabled", defaults.videoOutEnabled);
    fx.tickerEnabled = reader.flag("tickerEnabled", defaults.tickerEnabled);
    fx.tickerText = reader.text("tickerText", defaults.tickerText);
    fx.vignetteEnabled = reader.flag("vignetteEnabled", defaults.vignetteEnabled);
    fx.grainEnabled = reader.flag("grainEnabled", defaults.grainEnabled);
    fx.standbyEnabled = reader.flag("standbyEnabled", defaults.standbyEnabled);
    fx.standbyCountdownEndMs = reader.wholeNumber("standbyCountdownEndMs", defaults.standbyCountdownEndMs);
    fx.aspect = reader.choice("aspect", defaults.aspect);
    // A bad overlay list returns nothing at once, without waiting for the final failure check.
    auto imageOverlays = readImageOverlays(reader);
    if (!imageOverlays)
        return std::nullopt;
    fx.imageOverlays = std::move(*imageOverlays);
    fx.programImagePath = reader.text("programImagePath", defaults.programImagePath);
    fx.captureTarget = reader.choice("captureTarget", defaults.captureTarget);
    fx.tiktokEnabled = reader.flag("tiktokEnabled", defaults.tiktokEnabled);
    fx.tiktokHandle = reader.text("tiktokHandle", defaults.tiktokHandle);
    fx.tiktokCaption = reader.text("tiktokCaption", defaults.tiktokCaption);
    fx.tiktokActionRail = reader.flag("tiktokActionRail", defaults.tiktokActionRail);
    fx.tiktokSoundLabel = reader.text("tiktokSoundLabel", defaults.tiktokSoundLabel);
    // There is one failure check after all the reads, so a single key of the wrong type discards
    // the whole partly filled result.
    if (reader.hasFailed())
        return std::nullopt;
    return fx;
}

// A "lowerThirds" array takes precedence over the older keys. If the key is missing or is not an
// array, the older single-caption keys are read instead.
std::optional<std::vector<ProgramLowerThird>> ProgramFx::_migrateLowerThirds(const Json& json)
{
    std::vector<ProgramLowerThird> lowerThirds;
    const auto list = json.find("lowerThirds");
    if (list != json.end() && list->is_array()) {
        for (const auto& element : *list) {
            // Non-object elements are skipped, but an object that ProgramLowerThird cannot read
            // fails the whole list.
            if (!element.is_object())
                continue;
            auto lowerThird = ProgramLowerThird::fromJson(element);
            if (!lowerThird)
                return std::nullopt;
            lowerThirds.push_back(std::move(*lowerThird));
        }
        return lowerThirds;
    }

    // The older single-caption keys: only read, never written.
    JsonFieldReader reader(json);
    // Each older key falls back to empty text or false, so a missing key reads as unset.
    const std::string title = reader.text("lowerThirdTitle", "");
    const bool isEnabled = reader.flag("lowerThirdEnabled", false);
    const bool followsNowPlaying = reader.flag("lowerThirdNowPlaying", false);
    // The newer lowerThirdAuto key wins when present; otherwise the lowerThirdNowPlaying flag
    // chooses between nowPlaying and none. For example, {"lowerThirdNowPlaying": true} alone gives
    // nowPlaying.
    const LowerThirdAuto autoText
        = reader.choice("lowerThirdAuto", followsNowPlaying ? LowerThirdAuto::nowPlaying : LowerThirdAuto::none);
    const std::string subtitle = reader.text("lowerThirdSubtitle", "");
    if (reader.hasFailed())
        return std::nullopt;
    // With a blank title, no automatic text and the caption not enabled, there is nothing to
    // migrate, so data without these keys gets no lower third.
    if (isBlank(title) && autoText == LowerThirdAuto::none && !isEnabled)
        return lowerThirds;
    // For example, {"lowerThirdTitle": "Final", "lowerThirdEnabled": true} becomes one entry with
    // id "lt-legacy", title "Final", an empty subtitle, autoText none and shown set.
    ProgramLowerThird legacy;
    legacy.id = "lt-legacy";
    legacy.title = title;
    legacy.subtitle = subtitle;
    legacy.autoText = autoText;
    legacy.shown = isEnabled;
    lowerThirds.push_back(std::move(legacy));
    return lowerThirds;
}

}  // namespace vlm::app

// Each list enters as a single listHash value, and the other members follow toJson's order. A
// member added to ProgramFx but not named here does not affect the hash when it changes.
std::size_t std::hash<vlm::app::ProgramFx>::operator()(const vlm::app::ProgramFx& fx) const
{
    using vlm::app::listHash;
    return vlm::app::hashFields(listHash(fx.lowerThirds), fx.logoEnabled, fx.logoCorner, fx.logoCustomPath, fx.logoOffsetX, fx.logoOffsetY,
        fx.logoScale, fx.scoreboardOffsetX, fx.scoreboardOffsetY, fx.fadeToBlack, fx.slate, fx.slateText,
        fx.pipCorner, fx.pipScale, fx.splitDirection, fx.splitRatio, fx.gridArrangement, fx.layoutBorderless,
        fx.roundedCorners, fx.scoreboardEnabled, fx.scoreboardStyle, fx.scoreboardScale, fx.scoreboardTitle,
        fx.teamAName, fx.teamBName, fx.teamAScore, fx.teamBScore, fx.teamALogoPath, fx.teamBLogoPath,
        fx.teamAColor, fx.teamBColor, fx.clockMode, fx.countdownEndMs, fx.filter, fx.transition,
        fx.videoOutEnabled, fx.tickerEnabled, fx.tickerText, fx.vignetteEnabled, fx.grainEnabled,
        fx.standbyEnabled, fx.standbyCountdownEndMs, fx.aspect, listHash(fx.imageOverlays), fx.programImagePath,
        fx.captureTarget, fx.tiktokEnabled, fx.tiktokHandle, fx.tiktokCaption, fx.tiktokActionRail,
        fx.tiktokSoundLabel);
}
