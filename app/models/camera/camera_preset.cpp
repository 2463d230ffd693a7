/*
 * Converts CameraPreset to and from ordered JSON and applies partial changes to it. fromJson reads
 * everything through one JsonFieldReader. It takes the scene slots from the "slots" array when
 * there is one, and otherwise from four older per-slot keys. It then reads the optional fx, layout
 * cells and program source, each decoded by its own type's fromJson. Any nested decode that fails,
 * or any failure the reader records, discards the whole preset. toJson always writes the slot-list
 * form, so a preset read from the older keys is saved in the newer form.
 */
#include "models/camera/camera_preset.h"

#include "models/camera/json_field_reader.h"

#include <algorithm>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// The two slots of scenes saved before the slot list existed; ids taken as stored.
std::optional<std::vector<CameraPresetSlot>> readLegacySlots(JsonFieldReader& reader)
{
    // Always exactly two slots, whatever keys are present.
    std::vector<CameraPresetSlot> legacy(2);
    legacy[0].nodeId = reader.optionalText("slot0NodeId");
    legacy[0].cameraId = reader.optionalText("slot0CameraId");
    legacy[1].nodeId = reader.optionalText("slot1NodeId");
    legacy[1].cameraId = reader.optionalText("slot1CameraId");
    // One check after all four reads catches a failure from any of them.
    if (reader.hasFailed())
        return std::nullopt;
    return legacy;
}

std::optional<std::vector<CameraPresetSlot>> readSlots(JsonFieldReader& reader)
{
    const Json* list = reader.find("slots");
    // A missing key, or a "slots" value that is not an array, falls back to the older keys rather
    // than failing.
    if (list == nullptr || !list->is_array())
        return readLegacySlots(reader);
    std::vector<CameraPresetSlot> read;
    for (const auto& element : *list) {
        // Elements that are not objects are skipped, so [null, {…}] gives one slot; an object that
        // fails to decode, however, fails the whole list.
        if (!element.is_object())
            continue;
        auto slot = CameraPresetSlot::fromJson(element);
        if (!slot)
            return std::nullopt;
        read.push_back(std::move(*slot));
    }
    return read;
}

}  // namespace

CameraPreset CameraPreset::copyWith(const CameraPresetChanges& changes) const
{
    // Only fields whose change is set are replaced; id, sceneSlots and programSource are never
    // changed here.
    CameraPreset copy = *this;
    if (changes.name)
        copy.name = *changes.name;
    if (changes.layoutMode)
        copy.layoutMode = *changes.layoutMode;
    if (changes.fx)
        copy.fx = *changes.fx;
    if (changes.layoutSlots)
        copy.layoutSlots = *changes.layoutSlots;
    if (changes.cameraOff)
        copy.cameraOff = *changes.cameraOff;
    return copy;
}

bool CameraPreset::hasAnyConfigured() const
{
    // False for an empty slot list.
    return std::any_of(sceneSlots.begin(), sceneSlots.end(), [](const auto& slot) { return slot.isConfigured(); });
}

Json CameraPreset::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["slots"] = Json::array();
    for (const auto& slot : sceneSlots)
        json["slots"].push_back(slot.toJson());
    // Stored by its value name, for example "pictureInPicture", which is the form read back on
    // load.
    json["layoutMode"] = std::string(valueName(layoutMode));
    if (fx)
        json["fx"] = fx->toJson();
    if (layoutSlots) {
        json["layoutSlots"] = Json::array();
        for (const auto& cell : *layoutSlots)
            json["layoutSlots"].push_back(cell ? cell->toJson() : Json(nullptr));
    }
    if (programSource)
        json["programSource"] = programSource->toJson();
    // Written only when true; on reading, an absent key is treated as false.
    if (cameraOff)
        json["cameraOff"] = true;
    return json;
}

std::optional<CameraPreset> CameraPreset::fromJson(const Json& json)
{
    JsonFieldReader reader(json);
    // A reader that has already failed ends the read before any field is taken.
    if (reader.hasFailed())
        return std::nullopt;
    CameraPreset preset;
    preset.id = reader.text("id", "");
    preset.name = reader.text("name", "");
    auto read = readSlots(reader);
    if (!read)
        return std::nullopt;
    preset.sceneSlots = std::move(*read);
    preset.layoutMode = reader.choice("layoutMode", CameraPresetLayoutMode::sideBySide);
    if (const Json* fx = reader.find("fx"); fx != nullptr && fx->is_object()) {
        preset.fx = ProgramFx::fromJson(*fx);
        if (!preset.fx)
            return std::nullopt;
    }
    if (const Json* cells = reader.find("layoutSlots"); cells != nullptr && cells->is_array()) {
        // emplace makes an empty list, so an empty "layoutSlots" array gives a present but empty
        // list, unlike an absent key, which leaves none.
        preset.layoutSlots.emplace();
        for (const auto& element : *cells) {
            if (!element.is_object()) {
                preset.layoutSlots->push_back(std::nullopt);
                continue;
            }
            auto cell = ProgramLayoutSlot::fromJson(element);
            if (!cell)
                return std::nullopt;
            preset.layoutSlots->push_back(std::move(*cell));
        }
    }
    if (const Json* source = reader.find("programSource"); source != nullptr && source->is_object()) {
        preset.programSource = CameraPresetSlot::fromJson(*source);
        if (!preset.programSource)
            return std::nullopt;
    }
    const Json* cameraOff = reader.find("cameraOff");
    // Anything other than a JSON true, including the string "true", reads as false.
    preset.cameraOff = cameraOff != nullptr && cameraOff->is_boolean() && cameraOff->get<bool>();
    // This final check catches failures from the text and choice reads above, which have no check
    // of their own.
    if (reader.hasFailed())
        return std::nullopt;
    return preset;
}

}  // namespace vlm::app
