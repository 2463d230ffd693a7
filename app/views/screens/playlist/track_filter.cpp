/*
 * Filters a track list by a free-text query while keeping each match's index in the full list.
 * Callers can then act on the original position after filtering.
 */
#include "track_filter.h"

#include <algorithm>


namespace vlm::app {

std::vector<FilteredTrack> TrackFilter::filterTracks(const std::vector<AudioTrack>& tracks, const QString& rawQuery)
{
    // The query is lower-cased once here so _trackMatches can compare it against lowered fields.
    // For example, "  Beat " becomes "beat" and matches the title "Beatbox".
    const QString query = rawQuery.trimmed().toLower();
    std::vector<FilteredTrack> result;
    for (int index = 0; index < static_cast<int>(tracks.size()); ++index) {
        const AudioTrack& track = tracks[static_cast<size_t>(index)];
        if (query.isEmpty() || _trackMatches(track, query))
            result.push_back(FilteredTrack{index, track});
    }
    return result;
}

bool TrackFilter::_trackMatches(const AudioTrack& track, const QString& query)
{
    return track.title.toLower().contains(query) || track.artist.toLower().contains(query) ||
           fileName(track.filePath).toLower().contains(query);
}

QString TrackFilter::fileName(const QString& path)
{
    // lastIndexOf returns -1 when a separator is absent. With neither present, cut is -1 and
    // mid(0) returns the whole path. For "C:\a/b.mp3", cut lands on the "/" and the result is
    // "b.mp3".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

}  // namespace vlm::app
