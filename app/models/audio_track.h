#pragma once

#include "models/decoded.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace vlm::app {

// One song of a playlist or of the now-playing queue, a plain value.
struct AudioTrack {
    QString id;
    QString title;
    // Empty when there is none.
    QString artist;
    // An absolute path or a network address.
    QString filePath;
    // Seconds; 0 until a length has been measured.
    double duration = 0.0;
    // 0 when none is set.
    double bpm = 0.0;

    // Keys in the order id, title, artist, filePath, duration, bpm; the numbers as reals.
    nlohmann::ordered_json toJson() const;
    // "id", "title" and "filePath" must be texts; "artist" may be null or absent, the
    // numbers any number, null or absent. Any other value fails the read.
    static Decoded<AudioTrack> fromJson(const nlohmann::ordered_json& json);

    bool operator==(const AudioTrack&) const = default;
};

}  // namespace vlm::app
