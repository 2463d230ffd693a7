#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vlm::app {

// A picture placed over the program.
struct ProgramImageOverlay {
    std::string id;
    // A local file path.
    std::string path;
    // Position within the frame, -1 to 1.
    double offsetX = 0.0;
    double offsetY = 0.0;
    // The share of the frame's width the picture takes.
    double scale = 0.3;
    bool shown = true;

    nlohmann::ordered_json toJson() const;
    // Offsets clamped to -1..1, scale to 0.1..0.95. Nothing when the value is not an object
    // or a key holds the wrong JSON type.
    static std::optional<ProgramImageOverlay> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const ProgramImageOverlay&) const = default;
};

}  // namespace vlm::app

template <>
struct std::hash<vlm::app::ProgramImageOverlay> {
    std::size_t operator()(const vlm::app::ProgramImageOverlay& overlay) const;
};
