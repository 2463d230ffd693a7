/*
 * Makes default pads and converts pads to and from ordered JSON. Reading requires an integer index
 * and a text label; the other keys are optional and fall back to the struct defaults. A value of
 * the wrong type fails the pad. An out-of-range index is not an error but is marked -1.
 */
#include "models/sound_pad.h"

namespace vlm::app {

using Json = nlohmann::ordered_json;

SoundPad SoundPad::createDefault(int index)
{
    SoundPad pad;
    pad.index = index;
    // Labels count from 1: index 0 gives "PAD 1" and index 15 gives "PAD 16".
    pad.label = QStringLiteral("PAD ") + QString::number(index + 1);
    return pad;
}

std::vector<SoundPad> SoundPad::createDefault16()
{
    std::vector<SoundPad> pads;
    pads.reserve(kCount);
    // Pads are added in index order 0 to 15, so pads[i] has index i, as the pads state's lookup by
    // position expects.
    for (int index = 0; index < kCount; ++index)
        pads.push_back(createDefault(index));
    return pads;
}

Json SoundPad::toJson() const
{
    Json json = Json::object();
    json["index"] = index;
    json["label"] = label.toStdString();
    // An unset path is written as JSON null, which fromJson reads back as unset.
    json["filePath"] = filePath ? Json(filePath->toStdString()) : Json(nullptr);
    json["volume"] = volume;
    json["isLooping"] = isLooping;
    json["isPlaying"] = isPlaying;
    return json;
}

Decoded<SoundPad> SoundPad::fromJson(const Json& json)
{
    const auto failure = [](const char* message) { return Decoded<SoundPad>::failure(PayloadError{"BAD_JSON", message}); };
    if (!json.is_object())
        return failure("a pad is not an object");
    const auto index = json.find("index");
    if (index == json.end() || !index->is_number_integer())
        return failure("pad \"index\" is not an integer");
    const auto label = json.find("label");
    if (label == json.end() || !label->is_string())
        return failure("pad \"label\" is not a text");
    // Starts from the struct defaults: no file, volume 1.0, not looping, not playing.
    SoundPad pad;
    pad.label = QString::fromStdString(label->get<std::string>());
    // Any index outside 0..15 reads as -1, which the caller drops.
    const auto wide = index->get<std::int64_t>();
    // The index is read as 64-bit first so a large value cannot overflow the int cast. For
    // example, 16 or -3 gives -1, and 7 gives 7.
    pad.index = wide < 0 || wide >= kCount ? -1 : static_cast<int>(wide);

    const auto path = json.find("filePath");
    // An absent or null key leaves the default; any other value must have the right type or the
    // pad fails.
    if (path != json.end() && !path->is_null()) {
        if (!path->is_string())
            return failure("pad \"filePath\" is not a text");
        pad.filePath = QString::fromStdString(path->get<std::string>());
    }
    const auto volume = json.find("volume");
    if (volume != json.end() && !volume->is_null()) {
        if (!volume->is_number())
            return failure("pad \"volume\" is not a number");
        // The volume is taken as it is, not clamped.
        pad.volume = volume->get<double>();
    }
    const auto looping = json.find("isLooping");
    if (looping != json.end() && !looping->is_null()) {
        if (!looping->is_boolean())
            return failure("pad \"isLooping\" is not a bool");
        pad.isLooping = looping->get<bool>();
    }
    const auto playing = json.find("isPlaying");
    if (playing != json.end() && !playing->is_null()) {
        if (!playing->is_boolean())
            return failure("pad \"isPlaying\" is not a bool");
        pad.isPlaying = playing->get<bool>();
    }
    return Decoded<SoundPad>::success(std::move(pad));
}

}  // namespace vlm::app
