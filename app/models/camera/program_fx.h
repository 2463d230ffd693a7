#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/program_image_overlay.h"
#include "models/camera/program_lower_third.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vlm::app {

// The fields a copy of the program look may replace; an absent member keeps the old value.
struct ProgramFxChanges {
    std::optional<std::vector<ProgramLowerThird>> lowerThirds{};
    std::optional<bool> logoEnabled{};
    std::optional<OverlayCorner> logoCorner{};
    std::optional<std::string> logoCustomPath{};
    std::optional<double> logoOffsetX{};
    std::optional<double> logoOffsetY{};
    std::optional<double> logoScale{};
    std::optional<double> scoreboardOffsetX{};
    std::optional<double> scoreboardOffsetY{};
    std::optional<bool> fadeToBlack{};
    std::optional<ProgramSlate> slate{};
    std::optional<std::string> slateText{};
    std::optional<OverlayCorner> pipCorner{};
    std::optional<double> pipScale{};
    std::optional<SplitDirection> splitDirection{};
    std::optional<SplitRatio> splitRatio{};
    std::optional<GridArrangement> gridArrangement{};
    std::optional<bool> layoutBorderless{};
    std::optional<bool> roundedCorners{};
    std::optional<bool> scoreboardEnabled{};
    std::optional<ScoreboardStyle> scoreboardStyle{};
    std::optional<double> scoreboardScale{};
    std::optional<std::string> scoreboardTitle{};
    std::optional<std::string> teamAName{};
    std::optional<std::string> teamBName{};
    std::optional<int> teamAScore{};
    std::optional<int> teamBScore{};
    std::optional<std::string> teamALogoPath{};
    std::optional<std::string> teamBLogoPath{};
    std::optional<std::int64_t> teamAColor{};
    std::optional<std::int64_t> teamBColor{};
    std::optional<ProgramClockMode> clockMode{};
    std::optional<std::int64_t> countdownEndMs{};
    std::optional<ProgramFilter> filter{};
    std::optional<ProgramTransition> transition{};
    std::optional<bool> videoOutEnabled{};
    std::optional<bool> tickerEnabled{};
    std::optional<std::string> tickerText{};
    std::optional<bool> vignetteEnabled{};
    std::optional<bool> grainEnabled{};
    std::optional<bool> standbyEnabled{};
    std::optional<std::int64_t> standbyCountdownEndMs{};
    std::optional<ProgramAspect> aspect{};
    std::optional<std::vector<ProgramImageOverlay>> imageOverlays{};
    std::optional<std::string> programImagePath{};
    std::optional<ProgramCaptureTarget> captureTarget{};
    std::optional<bool> tiktokEnabled{};
    std::optional<std::string> tiktokHandle{};
    std::optional<std::string> tiktokCaption{};
    std::optional<bool> tiktokActionRail{};
    std::optional<std::string> tiktokSoundLabel{};
};

// Everything drawn over or around the program picture, and the program's output settings.
// A record built with no arguments is the look of a fresh installation.
struct ProgramFx {
    std::vector<ProgramLowerThird> lowerThirds;
    bool logoEnabled = false;
    OverlayCorner logoCorner = OverlayCorner::topRight;
    std::string logoCustomPath;
    double logoOffsetX = 1.0;
    double logoOffsetY = 1.0;
    double logoScale = 0.14;
    double scoreboardOffsetX = 0.0;
    double scoreboardOffsetY = -1.0;
    bool fadeToBlack = false;
    ProgramSlate slate = ProgramSlate::none;
    std::string slateText;
    OverlayCorner pipCorner = OverlayCorner::bottomRight;
    double pipScale = 0.34;
    SplitDirection splitDirection = SplitDirection::horizontal;
    SplitRatio splitRatio = SplitRatio::even;
    GridArrangement gridArrangement = GridArrangement::quad;
    bool layoutBorderless = false;
    bool roundedCorners = true;
    bool scoreboardEnabled = false;
    ScoreboardStyle scoreboardStyle = ScoreboardStyle::pill;
    double scoreboardScale = 1.0;
    std::string scoreboardTitle;
    std::string teamAName = "A";
    std::string teamBName = "B";
    int teamAScore = 0;
    int teamBScore = 0;
    std::string teamALogoPath;
    std::string teamBLogoPath;
    std::int64_t teamAColor = 0;
    std::int64_t teamBColor = 0;
    ProgramClockMode clockMode = ProgramClockMode::none;
    std::int64_t countdownEndMs = 0;
    ProgramFilter filter = ProgramFilter::none;
    ProgramTransition transition = ProgramTransition::fade;
    bool videoOutEnabled = false;
    bool tickerEnabled = false;
    std::string tickerText;
    bool vignetteEnabled = false;
    bool grainEnabled = false;
    bool standbyEnabled = false;
    std::int64_t standbyCountdownEndMs = 0;
    ProgramAspect aspect = ProgramAspect::landscape16x9;
    std::vector<ProgramImageOverlay> imageOverlays;
    std::string programImagePath;
    ProgramCaptureTarget captureTarget = ProgramCaptureTarget::production;
    bool tiktokEnabled = false;
    std::string tiktokHandle;
    std::string tiktokCaption;
    bool tiktokActionRail = true;
    std::string tiktokSoundLabel;

    // Nothing is clamped, trimmed or normalised.
    ProgramFx copyWith(const ProgramFxChanges& changes) const;

    // All 51 keys, enumerations by value name.
    nlohmann::ordered_json toJson() const;
    // Absent keys take the defaults, ranged reals are clamped, enumerations fall back per
    // key, the lower thirds may come from the older single-caption keys. Nothing when the
    // value is not an object or a key (or a lower third or image overlay) holds the wrong
    // JSON type.
    static std::optional<ProgramFx> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const ProgramFx&) const = default;

private:
    static std::optional<std::vector<ProgramLowerThird>> _migrateLowerThirds(const nlohmann::ordered_json& json);
};

}  // namespace vlm::app

template <>
struct std::hash<vlm::app::ProgramFx> {
    std::size_t operator()(const vlm::app::ProgramFx& fx) const;
};
