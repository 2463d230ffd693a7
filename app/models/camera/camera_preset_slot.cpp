/*
 * Reads and writes one scene slot's node and camera ids as JSON. JsonFieldReader checks the types,
 * and trimmedOrAbsent turns a blank id into an absent one, so isConfigured and equality see a
 * single form for "no id".
 */
#include "models/camera/camera_preset_slot.h"

#include "models/camera/camera_text.h"
#include "models/camera/json_field_reader.h"

namespace vlm::app {

namespace {

// Surrounding white space is removed, so " cam1 " reads as "cam1", and an id made only of white
// space becomes absent.
std::optional<std::string> trimmedOrAbsent(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::string result = trimmed(*text);
    if (result.empty())
        return std::nullopt;
    return result;
}

}  // namespace

bool CameraPresetSlot::isConfigured() const
{
    return nodeId && !isBlank(*nodeId) && cameraId && !isBlank(*cameraId);
}

nlohmann::ordered_json CameraPresetSlot::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // An absent id is written as null rather than left out, and fromJson reads null back as
    // absent.
    json["nodeId"] = nodeId ? nlohmann::ordered_json(*nodeId) : nlohmann::ordered_json(nullptr);
    json["cameraId"] = cameraId ? nlohmann::ordered_json(*cameraId) : nlohmann::ordered_json(nullptr);
    return json;
}

std::optional<CameraPresetSlot> CameraPresetSlot::fromJson(const nlohmann::ordered_json& json)
{
    JsonFieldReader reader(json);
    CameraPresetSlot slot;
    slot.nodeId = trimmedOrAbsent(reader.optionalText("nodeId"));
    slot.cameraId = trimmedOrAbsent(reader.optionalText("cameraId"));
    if (reader.hasFailed())
        return std::nullopt;
    return slot;
}

}  // namespace vlm::app
