/*
 * Models one extra layout cell as a camera reference or a picture path, reads it from JSON singly
 * or as the saved list of cells, and hashes it. readSavedCells parses the text, hands each object
 * element to fromJson, and keeps only slots that isImage or isCamera accept.
 */
#include "models/camera/program_layout_slot.h"

#include "models/camera/camera_text.h"
#include "models/camera/json_field_reader.h"
#include "models/camera/value_hash.h"

namespace vlm::app {

bool ProgramLayoutSlot::isCamera() const
{
    // One id alone is not a camera, and unlike isImage, ids made only of spaces still count.
    return !nodeId.empty() && !cameraId.empty();
}

bool ProgramLayoutSlot::isImage() const
{
    return !isBlank(imagePath);
}

nlohmann::ordered_json ProgramLayoutSlot::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["nodeId"] = nodeId;
    json["cameraId"] = cameraId;
    json["imagePath"] = imagePath;
    return json;
}

std::optional<ProgramLayoutSlot> ProgramLayoutSlot::fromJson(const nlohmann::ordered_json& json)
{
    JsonFieldReader reader(json);
    ProgramLayoutSlot slot;
    slot.nodeId = reader.text("nodeId", "");
    slot.cameraId = reader.text("cameraId", "");
    slot.imagePath = reader.text("imagePath", "");
    if (reader.hasFailed())
        return std::nullopt;
    return slot;
}

ProgramLayoutSlot::Cells ProgramLayoutSlot::readSavedCells(std::string_view text)
{
    Cells cells;
    if (isBlank(text))
        return cells;
    // With exceptions turned off, malformed text yields a discarded value instead of throwing, and
    // is_array rejects it.
    const auto list = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!list.is_array())
        return cells;
    for (std::size_t index = 0; index < kCellCount && index < list.size(); ++index) {
        // A null or string element leaves its cell empty and reading goes on; for example [null,
        // {camera}] fills only the second cell.
        if (!list[index].is_object())
            continue;
        auto slot = fromJson(list[index]);
        // Readable data is kept: the cells before the failure stay.
        if (!slot)
            break;
        // An object naming neither, such as all three keys "", leaves its cell empty.
        if (slot->isImage() || slot->isCamera())
            cells[index] = std::move(*slot);
    }
    return cells;
}

}  // namespace vlm::app

std::size_t std::hash<vlm::app::ProgramLayoutSlot>::operator()(const vlm::app::ProgramLayoutSlot& slot) const
{
    return vlm::app::hashFields(slot.nodeId, slot.cameraId, slot.imagePath);
}
