#pragma once

#include "models/audio_track.h"

#include <vector>

namespace vlm::app {

// A track of a filtered list with its position in the full list it came from.
struct FilteredTrack {
    int index = 0;
    AudioTrack track;

    bool operator==(const FilteredTrack&) const = default;
};

class TrackFilter {
public:
    // The entries whose title, artist or file name contains the trimmed, lower-cased query,
    // in list order; an empty (or all-space) query keeps every entry.
    static std::vector<FilteredTrack> filterTracks(const std::vector<AudioTrack>& tracks, const QString& rawQuery);
    // The last segment of a path split at every "/" and "\".
    static QString fileName(const QString& path);

private:
    // query is already trimmed and lower-cased.
    static bool _trackMatches(const AudioTrack& track, const QString& query);
};

}  // namespace vlm::app
