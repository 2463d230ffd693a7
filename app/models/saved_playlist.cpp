/*
 * Converts a saved playlist to and from ordered JSON, with the tracks in AudioTrack's own form.
 * Reading requires a text id and a text name and treats missing or null tracks as none. A bad
 * track is either skipped and counted or fails the read, depending on whether a counter is passed.
 */
#include "models/saved_playlist.h"

namespace vlm::app {

using Json = nlohmann::ordered_json;

Json SavedPlaylist::toJson() const
{
    Json trackList = Json::array();
    for (const AudioTrack& track : tracks)
        trackList.push_back(track.toJson());
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["tracks"] = std::move(trackList);
    return json;
}

Decoded<SavedPlaylist> SavedPlaylist::fromJson(const Json& json, std::size_t* unreadableTracks)
{
    // Every structural failure here carries the code BAD_JSON.
    const auto failure = [](const char* message) {
        return Decoded<SavedPlaylist>::failure(PayloadError{"BAD_JSON", message});
    };
    if (!json.is_object())
        return failure("a playlist is not an object");
    const auto id = json.find("id");
    const auto name = json.find("name");
    if (id == json.end() || !id->is_string())
        return failure("playlist \"id\" is not a text");
    if (name == json.end() || !name->is_string())
        return failure("playlist \"name\" is not a text");
    SavedPlaylist playlist{QString::fromStdString(id->get<std::string>()),
                           QString::fromStdString(name->get<std::string>()), {}};
    const auto tracks = json.find("tracks");
    // An absent or null "tracks" key gives a playlist with no tracks, not an error.
    if (tracks == json.end() || tracks->is_null())
        return Decoded<SavedPlaylist>::success(std::move(playlist));
    if (!tracks->is_array())
        return failure("playlist \"tracks\" is not an array");
    for (const Json& element : *tracks) {
        auto track = AudioTrack::fromJson(element);
        if (track.value) {
            playlist.tracks.push_back(std::move(*track.value));
        } else if (unreadableTracks) {
            ++*unreadableTracks;
        } else {
            // Without a counter, the first bad track fails the whole playlist with that track's
            // own error.
            return Decoded<SavedPlaylist>::failure(*track.error);
        }
    }
    return Decoded<SavedPlaylist>::success(std::move(playlist));
}

}  // namespace vlm::app
