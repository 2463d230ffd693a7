/*
 * Small rules for the scene library: naming a new preset, the target of a drag reorder, the extra
 * cells each layout mode needs, and where a new picture overlay goes. The functions keep no state
 * and depend only on their arguments.
 */
#include "models/camera/scene_library_rules.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

std::string uniquePresetName(const std::vector<CameraPreset>& presets, const std::string& base)
{
    const auto isTaken = [&presets](const std::string& name) {
        // Names are compared exactly, so "wide" and "Wide" are different names.
        return std::any_of(presets.begin(), presets.end(), [&name](const auto& preset) { return preset.name == name; });
    };
    if (!isTaken(base))
        return base;
    // Suffixes start at 2, so with "Wide" and "Wide 2" taken the result is "Wide 3".
    for (int suffix = 2; suffix <= 99; ++suffix) {
        std::string candidate = base + " " + std::to_string(suffix);
        if (!isTaken(candidate))
            return candidate;
    }
    return base;
}

std::optional<std::size_t> reorderTarget(int oldIndex, int newIndex, std::size_t length)
{
    if (oldIndex < 0 || static_cast<std::size_t>(oldIndex) >= length)
        return std::nullopt;
    // Moving down, the item's own removal shifts later positions by one: in a list of 5, oldIndex
    // 1 and newIndex 4 give 3, while newIndex 2 gives 1, which equals oldIndex, so nothing moves.
    const long long wanted = oldIndex < newIndex ? static_cast<long long>(newIndex) - 1 : newIndex;
    // Out-of-range targets are pulled inside: newIndex 10 with length 5 gives 4, and -3 gives 0.
    const auto target = static_cast<std::size_t>(std::clamp<long long>(wanted, 0, static_cast<long long>(length) - 1));
    if (target == static_cast<std::size_t>(oldIndex))
        return std::nullopt;
    return target;
}

int programLayoutExtraSlots(CameraPresetLayoutMode mode)
{
    switch (mode) {
    case CameraPresetLayoutMode::single:
        return 0;
    case CameraPresetLayoutMode::pictureInPicture:
    case CameraPresetLayoutMode::sideBySide:
    case CameraPresetLayoutMode::splitVertical:
        return 1;
    case CameraPresetLayoutMode::triple:
    case CameraPresetLayoutMode::tripleVertical:
    case CameraPresetLayoutMode::dualPip:
        return 2;
    case CameraPresetLayoutMode::grid:
    case CameraPresetLayoutMode::mosaic:
        return 3;
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

double nextImageOverlayOffset(const std::vector<ProgramImageOverlay>& overlays)
{
    constexpr int kAttempts = 20;
    double candidate = 0.0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // attempt % 5 walks -0.4, -0.2, 0, 0.2, 0.4, so the 20 attempts repeat those five places,
        // and the last attempt, 19, lands on 0.4.
        candidate = std::clamp((attempt % 5) * 0.2 - 0.4, -1.0, 1.0);
        const bool isTaken = std::any_of(overlays.begin(), overlays.end(), [candidate](const auto& overlay) {
            // A place counts as taken only when both offsets sit within 0.01 of it, so an overlay
            // dragged off the diagonal frees its place.
            return std::abs(overlay.offsetX - candidate) < 0.01 && std::abs(overlay.offsetY - candidate) < 0.01;
        });
        if (!isTaken)
            return candidate;
    }
    return candidate;
}

}  // namespace vlm::app
