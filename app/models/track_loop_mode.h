#pragma once

#include <QString>

#include <optional>

namespace vlm::app {

// How the now-playing queue repeats; only ever restored from the saved settings.
enum class TrackLoopMode { off, playlist, single };

QString trackLoopModeName(TrackLoopMode mode);
// Matches the mode names without regard to letter case; none when no name matches.
std::optional<TrackLoopMode> trackLoopModeFromName(const QString& name);

}  // namespace vlm::app
