/*
 * Converts a picture overlay to and from a JSON object and hashes it; writing, reading and hashing
 * all cover the same six fields under the same key names.
 */
#include "models/camera/program_image_overlay.h"

#include "models/camera/json_field_reader.h"
#include "models/camera/value_hash.h"

namespace vlm::app {

nlohmann::ordered_json ProgramImageOverlay::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["path"] = path;
    json["offsetX"] = offsetX;
    json["offsetY"] = offsetY;
    json["scale"] = scale;
    json["shown"] = shown;
    return json;
}

std::optional<ProgramImageOverlay> ProgramImageOverlay::fromJson(const nlohmann::ordered_json& json)
{
    // The defaults come from a freshly built overlay, so the member initialisers in the header
    // decide what an absent key yields.
    const ProgramImageOverlay defaults;
    JsonFieldReader reader(json);
    ProgramImageOverlay overlay;
    overlay.id = reader.text("id", defaults.id);
    overlay.path = reader.text("path", defaults.path);
    overlay.offsetX = reader.clampedReal("offsetX", defaults.offsetX, -1.0, 1.0);
    overlay.offsetY = reader.clampedReal("offsetY", defaults.offsetY, -1.0, 1.0);
    overlay.scale = reader.clampedReal("scale", defaults.scale, 0.1, 0.95);
    overlay.shown = reader.flag("shown", defaults.shown);
    // Every field is read before this single check, so one bad key rejects the whole overlay
    // rather than returning it partly filled.
    if (reader.hasFailed())
        return std::nullopt;
    return overlay;
}

}  // namespace vlm::app

// Hashes exactly the fields the defaulted operator== compares, so equal overlays hash equal.
std::size_t std::hash<vlm::app::ProgramImageOverlay>::operator()(const vlm::app::ProgramImageOverlay& overlay) const
{
    return vlm::app::hashFields(overlay.id, overlay.path, overlay.offsetX, overlay.offsetY, overlay.scale,
        overlay.shown);
}
