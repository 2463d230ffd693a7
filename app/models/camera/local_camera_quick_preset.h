#pragma once

#include <optional>
#include <string>

namespace vlm::app {

// One quick-switch slot of the live console. Saved only as part of the slot list, where
// its position gives its number.
struct LocalCameraQuickPreset {
    int index = 0;
    std::optional<std::string> nodeId;
    std::optional<std::string> cameraId;

    // A slot number that is not negative and both ids non-blank.
    bool isConfigured() const;

    bool operator==(const LocalCameraQuickPreset&) const = default;
};

}  // namespace vlm::app
