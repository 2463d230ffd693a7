#pragma once

#include "models/camera/camera_enums.h"

#include <string>
#include <string_view>
#include <vector>

namespace vlm::app {

// What kind of picture a camera's stream address gives, decided once so that every view
// picks the same player. Reads no state, opens no connection.
struct LocalCameraStreamProfile {
    LocalCameraStreamKind kind = LocalCameraStreamKind::empty;
    // The address without surrounding white space.
    std::string url;

    static LocalCameraStreamProfile fromUrl(std::string_view text);

    bool operator==(const LocalCameraStreamProfile&) const = default;

private:
    static bool _hasAnyExtension(std::string_view path, const std::vector<std::string_view>& extensions);
};

}  // namespace vlm::app
