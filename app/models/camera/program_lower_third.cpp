/*
 * Builds edited copies of a lower-third caption, converts it to and from JSON, and hashes it.
 * copyWith takes each field from the changes where one is given and from this caption otherwise.
 * toJson writes the enumerations by value name under the keys fromJson reads back, with autoText
 * stored under "auto".
 */
#include "models/camera/program_lower_third.h"

#include "models/camera/json_field_reader.h"
#include "models/camera/value_hash.h"

namespace vlm::app {

ProgramLowerThird ProgramLowerThird::copyWith(const ProgramLowerThirdChanges& changes) const
{
    // Starting from a full copy keeps the id, which the changes cannot name.
    ProgramLowerThird copy = *this;
    // An empty string in the changes is still a value and replaces the title; only an absent
    // optional keeps the old one.
    copy.title = changes.title.value_or(title);
    copy.subtitle = changes.subtitle.value_or(subtitle);
    copy.autoText = changes.autoText.value_or(autoText);
    copy.shown = changes.shown.value_or(shown);
    copy.offsetX = changes.offsetX.value_or(offsetX);
    copy.offsetY = changes.offsetY.value_or(offsetY);
    copy.style = changes.style.value_or(style);
    copy.scale = changes.scale.value_or(scale);
    copy.accentColor = changes.accentColor.value_or(accentColor);
    return copy;
}

nlohmann::ordered_json ProgramLowerThird::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    json["title"] = title;
    json["subtitle"] = subtitle;
    // The key is "auto", not the member name, and fromJson reads that same key.
    json["auto"] = std::string(valueName(autoText));
    json["shown"] = shown;
    json["offsetX"] = offsetX;
    json["offsetY"] = offsetY;
    json["style"] = std::string(valueName(style));
    json["scale"] = scale;
    json["accentColor"] = accentColor;
    return json;
}

std::optional<ProgramLowerThird> ProgramLowerThird::fromJson(const nlohmann::ordered_json& json)
{
    // Absent keys take the member initialisers of a freshly built caption.
    const ProgramLowerThird defaults;
    JsonFieldReader reader(json);
    ProgramLowerThird lowerThird;
    lowerThird.id = reader.text("id", defaults.id);
    lowerThird.title = reader.text("title", defaults.title);
    lowerThird.subtitle = reader.text("subtitle", defaults.subtitle);
    lowerThird.autoText = reader.choice("auto", defaults.autoText);
    lowerThird.shown = reader.flag("shown", defaults.shown);
    lowerThird.offsetX = reader.clampedReal("offsetX", defaults.offsetX, -1.0, 1.0);
    lowerThird.offsetY = reader.clampedReal("offsetY", defaults.offsetY, -1.0, 1.0);
    lowerThird.style = reader.choice("style", defaults.style);
    // A saved scale of 4.0 comes back as 2.5, so a toJson/fromJson round trip is not always exact.
    lowerThird.scale = reader.clampedReal("scale", defaults.scale, 0.5, 2.5);
    lowerThird.accentColor = reader.wholeNumber("accentColor", defaults.accentColor);
    // All ten fields are read before this one check, so any bad key rejects the whole caption.
    if (reader.hasFailed())
        return std::nullopt;
    return lowerThird;
}

}  // namespace vlm::app

// Covers the same ten fields the defaulted operator== compares, keeping equal captions' hashes
// equal.
std::size_t std::hash<vlm::app::ProgramLowerThird>::operator()(const vlm::app::ProgramLowerThird& lowerThird) const
{
    return vlm::app::hashFields(lowerThird.id, lowerThird.title, lowerThird.subtitle, lowerThird.autoText,
        lowerThird.shown, lowerThird.offsetX, lowerThird.offsetY, lowerThird.style, lowerThird.scale,
        lowerThird.accentColor);
}
