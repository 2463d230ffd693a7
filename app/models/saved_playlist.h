#pragma once

#include "models/audio_track.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace vlm::app {

// One named playlist of the library, a plain value; its id never changes.
struct SavedPlaylist {
    QString id;
    QString name;
    std::vector<AudioTrack> tracks;

    // Keys "id", "name", "tracks"; the tracks in their own form, paths as they are.
    nlohmann::ordered_json toJson() const;
    // "id" and "name" must be texts; "tracks" an array of tracks, null or absent. With
    // unreadableTracks given, a track that cannot be read is left out and counted instead
    // of failing the whole playlist.
    static Decoded<SavedPlaylist> fromJson(const nlohmann::ordered_json& json,
                                           std::size_t* unreadableTracks = nullptr);

    bool operator==(const SavedPlaylist&) const = default;
};

}  // namespace vlm::app
