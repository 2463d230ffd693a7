#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vlm::app {

// The node and camera that one slot of a scene refers to.
struct CameraPresetSlot {
    std::optional<std::string> nodeId;
    std::optional<std::string> cameraId;

    // Both ids present and non-blank.
    bool isConfigured() const;

    bool operator==(const CameraPresetSlot&) const = default;

    nlohmann::ordered_json toJson() const;
    // Ids are trimmed and a blank one becomes absent. Nothing when the value is not an
    // object or an id is neither a string nor null.
    static std::optional<CameraPresetSlot> fromJson(const nlohmann::ordered_json& json);
};

}  // namespace vlm::app
