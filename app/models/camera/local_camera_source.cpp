/*
 * Decides whether a camera can give a picture, and moves LocalCameraSource to and from its JSON
 * object. Each key is read with the default member value as its fallback, and the text fields are
 * bounded as they come in.
 */
#include "models/camera/local_camera_source.h"

#include "models/camera/camera_text.h"
#include "models/camera/json_field_reader.h"

namespace vlm::app {

bool LocalCameraSource::canProduceVideo() const
{
    return kind == LocalCameraSourceKind::deviceCamera || !isBlank(streamUrl);
}

nlohmann::ordered_json LocalCameraSource::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["name"] = name;
    json["streamUrl"] = streamUrl;
    json["resolution"] = resolution;
    json["fps"] = fps;
    json["kind"] = std::string(valueName(kind));
    json["deviceId"] = deviceId;
    return json;
}

// Returns nothing when any read failed or the id is not a bounded id. Name, resolution and
// deviceId are cut to their limits instead of being rejected.
std::optional<LocalCameraSource> LocalCameraSource::fromJson(const nlohmann::ordered_json& json)
{
    const LocalCameraSource defaults;
    JsonFieldReader reader(json);
    LocalCameraSource source;
    source.id = reader.text("id", defaults.id);
    source.name = boundedName(reader.text("name", defaults.name));
    source.streamUrl = reader.text("streamUrl", defaults.streamUrl);
    source.resolution = cutToCharacters(reader.text("resolution", defaults.resolution), kMaxShortTextCharacters);
    source.fps = reader.integer("fps", defaults.fps);
    source.kind = reader.choice("kind", defaults.kind);
    source.deviceId = cutToCharacters(reader.text("deviceId", defaults.deviceId), kMaxDeviceIdCharacters);
    if (reader.hasFailed() || !isBoundedId(source.id))
        return std::nullopt;
    return source;
}

bool canWatchCamera(const LocalCameraSource* camera)
{
    return camera && (camera->kind == LocalCameraSourceKind::deviceCamera || !isBlank(camera->streamUrl));
}

// An empty optional becomes a null pointer, which the pointer overload answers with false.
bool canWatchCamera(const std::optional<LocalCameraSource>& camera)
{
    return canWatchCamera(camera ? &*camera : nullptr);
}

}  // namespace vlm::app
