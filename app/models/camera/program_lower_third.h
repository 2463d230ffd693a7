#pragma once

#include "models/camera/camera_enums.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vlm::app {

// The fields a lower third's copy may replace; an absent member keeps the old value.
struct ProgramLowerThirdChanges {
    std::optional<std::string> title{};
    std::optional<std::string> subtitle{};
    std::optional<LowerThirdAuto> autoText{};
    std::optional<bool> shown{};
    std::optional<double> offsetX{};
    std::optional<double> offsetY{};
    std::optional<LowerThirdStyle> style{};
    std::optional<double> scale{};
    std::optional<std::int64_t> accentColor{};
};

// One lower-third caption of the program.
struct ProgramLowerThird {
    std::string id{};
    std::string title{};
    std::string subtitle{};
    // Take the text from the player's current or next track instead ("auto" in JSON).
    LowerThirdAuto autoText = LowerThirdAuto::none;
    bool shown = true;
    // Position within the frame, -1 to 1.
    double offsetX = -1.0;
    double offsetY = 1.0;
    LowerThirdStyle style = LowerThirdStyle::bar;
    double scale = 1.0;
    std::int64_t accentColor = 0;

    // The id always stays; nothing is clamped.
    ProgramLowerThird copyWith(const ProgramLowerThirdChanges& changes) const;

    nlohmann::ordered_json toJson() const;
    // Offsets clamped to -1..1, scale to 0.5..2.5. Nothing when the value is not an object
    // or a key holds the wrong JSON type.
    static std::optional<ProgramLowerThird> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const ProgramLowerThird&) const = default;
};

}  // namespace vlm::app

template <>
struct std::hash<vlm::app::ProgramLowerThird> {
    std::size_t operator()(const vlm::app::ProgramLowerThird& lowerThird) const;
};
