#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vlm::app {

// One extra cell of the program layout: a camera (node and camera id) or a picture.
struct ProgramLayoutSlot {
    static constexpr std::size_t kCellCount = 3;
    using Cells = std::array<std::optional<ProgramLayoutSlot>, kCellCount>;

    std::string nodeId;
    std::string cameraId;
    std::string imagePath;

    // Both ids non-empty, untrimmed.
    bool isCamera() const;
    // The trimmed image path is not empty.
    bool isImage() const;

    nlohmann::ordered_json toJson() const;
    // Untrimmed, "" when absent. Nothing when the value is not an object or a key holds
    // something other than a string or null.
    static std::optional<ProgramLayoutSlot> fromJson(const nlohmann::ordered_json& json);

    // Reads the saved text of the three cells: a JSON list whose first three elements are
    // read in order; an object that shows a camera or a picture fills its cell, anything
    // else leaves it empty. A failure ends the reading and keeps the cells read before it.
    static Cells readSavedCells(std::string_view text);

    bool operator==(const ProgramLayoutSlot&) const = default;
};

}  // namespace vlm::app

template <>
struct std::hash<vlm::app::ProgramLayoutSlot> {
    std::size_t operator()(const vlm::app::ProgramLayoutSlot& slot) const;
};
