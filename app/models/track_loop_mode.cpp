/*
 * Converts loop modes to and from their lower-case names, and matches names without regard to case
 * when reading them.
 */
#include "models/track_loop_mode.h"

namespace vlm::app {

QString trackLoopModeName(TrackLoopMode mode)
{
    switch (mode) {
    case TrackLoopMode::playlist:
        return QStringLiteral("playlist");
    case TrackLoopMode::single:
        return QStringLiteral("single");
    case TrackLoopMode::off:
        // off breaks out of the switch, so both it and any value outside the enum end as "off".
        break;
    }
    return QStringLiteral("off");
}

std::optional<TrackLoopMode> trackLoopModeFromName(const QString& name)
{
    for (const TrackLoopMode mode : {TrackLoopMode::off, TrackLoopMode::playlist, TrackLoopMode::single}) {
        if (name.compare(trackLoopModeName(mode), Qt::CaseInsensitive) == 0)
            return mode;
    }
    return std::nullopt;
}

}  // namespace vlm::app
