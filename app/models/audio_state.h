#pragma once

#include "models/audio_track.h"
#include "models/track_loop_mode.h"

#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

// What the now-playing queue publishes: the queue, its transport and the meters.
struct AudioState {
    std::vector<AudioTrack> playlist;
    // -1 means no current track.
    int currentTrackIndex = 0;
    bool isPlaying = false;
    double positionSec = 0.0;
    double durationSec = 0.0;
    double vuLeft = 0.0;
    double vuRight = 0.0;
    double micVu = 0.0;
    QString inputDeviceLabel = QStringLiteral("Mic input");
    bool isExternalInput = false;
    TrackLoopMode loopMode = TrackLoopMode::off;
    bool isShuffle = false;
    // The title of the track that failed to load.
    std::optional<QString> playbackError;

    // The queue entry at currentTrackIndex, or null when the index is out of range.
    const AudioTrack* currentTrack() const;

    bool operator==(const AudioState&) const = default;
};

}  // namespace vlm::app
