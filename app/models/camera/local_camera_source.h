#pragma once

#include "models/camera/camera_enums.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vlm::app {

// One camera of a device: a device camera or a network stream. The same JSON form is
// saved and sent inside a node's description.
struct LocalCameraSource {
    std::string id;
    std::string name = "Camera";
    // A network stream's address, or on a publishing node the address of its own stream.
    std::string streamUrl;
    std::string resolution = "1080p";
    int fps = 30;
    LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream;
    // A device camera's name or a facing word ("front", "back"); empty for network streams.
    std::string deviceId;

    bool canProduceVideo() const;

    nlohmann::ordered_json toJson() const;
    // Nothing when the value is not an object or a key holds the wrong JSON type.
    static std::optional<LocalCameraSource> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const LocalCameraSource&) const = default;
};

// Whether the camera has a picture source: a device camera, or a stream address that is not blank.
bool canWatchCamera(const LocalCameraSource* camera);
bool canWatchCamera(const std::optional<LocalCameraSource>& camera);

}  // namespace vlm::app
