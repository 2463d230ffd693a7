/*
 * Converts AudioTrack to and from ordered JSON. toJson always writes all six keys. fromJson first
 * checks that the value is an object, then reads the keys in a fixed order through three helpers
 * and stops at the first bad key with a BAD_JSON error that names it. The helpers write into the
 * track only when they succeed, so a field whose key is absent or null keeps its default.
 */
#include "models/audio_track.h"

namespace vlm::app {

using Json = nlohmann::ordered_json;

namespace {

// The message names the key, for example: track key "bpm" has the wrong type.
PayloadError badTrack(const char* key)
{
    return PayloadError{"BAD_JSON", std::string("track key \"") + key + "\" has the wrong type"};
}

// False when the key is absent or its value is not a string; a null value is not a string, so a
// null required key also fails.
bool readRequiredText(const Json& json, const char* key, QString& target)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return false;
    target = QString::fromStdString(found->get<std::string>());
    return true;
}

// Absent and null both succeed and leave the target untouched; only a present value that is not a
// string fails.
bool readOptionalText(const Json& json, const char* key, QString& target)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    target = QString::fromStdString(found->get<std::string>());
    return true;
}

bool readOptionalNumber(const Json& json, const char* key, double& target)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_number())
        return false;
    // get<double> also accepts JSON integers, so 120 and 120.0 both read as 120.0.
    target = found->get<double>();
    return true;
}

}  // namespace

Json AudioTrack::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["title"] = title.toStdString();
    json["artist"] = artist.toStdString();
    json["filePath"] = filePath.toStdString();
    json["duration"] = duration;
    json["bpm"] = bpm;
    return json;
}

Decoded<AudioTrack> AudioTrack::fromJson(const Json& json)
{
    if (!json.is_object())
        return Decoded<AudioTrack>::failure(PayloadError{"BAD_JSON", "a track is not an object"});
    // The defaults (empty artist, zero duration and bpm) remain for optional keys that are
    // skipped.
    AudioTrack track;
    if (!readRequiredText(json, "id", track.id))
        return Decoded<AudioTrack>::failure(badTrack("id"));
    if (!readRequiredText(json, "title", track.title))
        return Decoded<AudioTrack>::failure(badTrack("title"));
    if (!readOptionalText(json, "artist", track.artist))
        return Decoded<AudioTrack>::failure(badTrack("artist"));
    if (!readRequiredText(json, "filePath", track.filePath))
        return Decoded<AudioTrack>::failure(badTrack("filePath"));
    if (!readOptionalNumber(json, "duration", track.duration))
        return Decoded<AudioTrack>::failure(badTrack("duration"));
    if (!readOptionalNumber(json, "bpm", track.bpm))
        return Decoded<AudioTrack>::failure(badTrack("bpm"));
    return Decoded<AudioTrack>::success(std::move(track));
}

}  // namespace vlm::app
