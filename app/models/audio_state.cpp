/*
 * Looks up the current queue entry, guarding the signed index against both ends of the playlist.
 */
#include "models/audio_state.h"

namespace vlm::app {

const AudioTrack* AudioState::currentTrack() const
{
    if (currentTrackIndex < 0 || currentTrackIndex >= static_cast<int>(playlist.size()))
        return nullptr;
    return &playlist[static_cast<std::size_t>(currentTrackIndex)];
}

}  // namespace vlm::app
