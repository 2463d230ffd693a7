#pragma once

#include "models/saved_playlist.h"

#include <vector>

namespace vlm::app {

// The saved playlists in display order.
struct PlaylistLibraryState {
    std::vector<SavedPlaylist> playlists;
    bool isLoading = true;

    bool operator==(const PlaylistLibraryState&) const = default;
};

}  // namespace vlm::app
