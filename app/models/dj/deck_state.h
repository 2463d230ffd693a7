#pragma once

#include "models/audio_track.h"
#include "models/dj/cue_point.h"

#include <optional>
#include <vector>

namespace vlm::app {

// One DJ deck as the screen shows it; a plain value.
struct DeckState {
    std::optional<AudioTrack> track;
    // Set by play and pause; the host is not asked (a deck that ran out is marked paused by the poll).
    bool isPlaying = false;
    double speed = 1.0;
    double pitchSemitones = 0.0;
    // Saved and restored only; never sent to the host.
    double volume = 1.0;
    // 0.5 is neutral; lower low-passes, higher high-passes.
    double filter = 0.5;
    // 0 when no tempo is set.
    double bpm = 0.0;
    std::vector<CuePoint> cuePoints;
    double positionSec = 0.0;
    // 0 until the host reports it.
    double durationSec = 0.0;

    bool operator==(const DeckState&) const = default;
};

}  // namespace vlm::app
