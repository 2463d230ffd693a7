/*
 * Finds a saved playlist by id with a linear search in display order.
 */
#include "models/playlist_library_state.h"

#include <algorithm>

namespace vlm::app {

const SavedPlaylist* PlaylistLibraryState::findPlaylist(const QString& playlistId) const
{
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&playlistId](const SavedPlaylist& playlist) { return playlist.id == playlistId; });
    // The first playlist with the id wins. The pointer points into the vector, so it is invalid
    // once playlists is changed in size or reallocated.
    return found == playlists.end() ? nullptr : &*found;
}

}  // namespace vlm::app
