#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/camera_preset_slot.h"
#include "models/camera/program_fx.h"
#include "models/camera/program_layout_slot.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vlm::app {

// The fields a scene's copy may replace; an absent member keeps the old value. Id, slots and
// program camera always stay, and nothing can be cleared.
struct CameraPresetChanges {
    std::optional<std::string> name{};
    std::optional<CameraPresetLayoutMode> layoutMode{};
    std::optional<ProgramFx> fx{};
    std::optional<std::vector<std::optional<ProgramLayoutSlot>>> layoutSlots{};
    std::optional<bool> cameraOff{};
};

// A saved scene: its camera slots, layout, program camera, look and extra layout cells.
struct CameraPreset {
    std::string id{};
    std::string name{};
    // Saved as "slots" (a name Qt reserves as a keyword).
    std::vector<CameraPresetSlot> sceneSlots{};
    CameraPresetLayoutMode layoutMode = CameraPresetLayoutMode::sideBySide;
    // The camera the scene puts on program.
    std::optional<CameraPresetSlot> programSource{};
    std::optional<ProgramFx> fx{};
    std::optional<std::vector<std::optional<ProgramLayoutSlot>>> layoutSlots{};
    bool cameraOff = false;

    CameraPreset copyWith(const CameraPresetChanges& changes) const;
    // Any of its slots names a node and a camera.
    bool hasAnyConfigured() const;

    bool operator==(const CameraPreset&) const = default;

    // "fx", "layoutSlots" and "programSource" only when present, "cameraOff" only when true.
    nlohmann::ordered_json toJson() const;
    // Without a "slots" list, two slots come from the older per-slot keys. Nothing when the
    // value is not an object or a key, slot, look or cell holds the wrong JSON type.
    static std::optional<CameraPreset> fromJson(const nlohmann::ordered_json& json);
};

}  // namespace vlm::app
