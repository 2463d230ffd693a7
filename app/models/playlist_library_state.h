#pragma once

#include "models/saved_playlist.h"

#include <QString>

#include <vector>

namespace vlm::app {

// The saved playlists in display order.
struct PlaylistLibraryState {
    std::vector<SavedPlaylist> playlists;
    bool isLoading = true;

    const SavedPlaylist* findPlaylist(const QString& playlistId) const;

    bool operator==(const PlaylistLibraryState&) const = default;
};

}  // namespace vlm::app
