#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/camera_preset.h"
#include "models/camera/program_image_overlay.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vlm::app {

// The base name when no scene has it, else the base followed by " 2" … " 99", the first
// that is free; the base again when all are taken.
std::string uniquePresetName(const std::vector<CameraPreset>& presets, const std::string& base);

// Where a drag-to-reorder list puts the item at oldIndex: newIndex counts positions before
// the item is taken out. None when the old index is outside the list or nothing moves.
std::optional<std::size_t> reorderTarget(int oldIndex, int newIndex, std::size_t length);

// The extra layout cells a layout mode shows beside the program camera.
int programLayoutExtraSlots(CameraPresetLayoutMode mode);

// The offset (both x and y) of a new picture: the first free place on the diagonal
// -0.4, -0.2, 0, 0.2, 0.4, or the last of them when all are taken.
double nextImageOverlayOffset(const std::vector<ProgramImageOverlay>& overlays);

}  // namespace vlm::app
