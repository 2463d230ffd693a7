#pragma once

#include "models/playlist_library_state.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class PlaylistCard;

// The playlists level: the header with the count and "New Playlist", then a progress
// indicator while loading, the empty state, or one card per playlist. Cards are rebuilt only
// when the playlists changed; the open one is highlighted in place.
class PlaylistsPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlaylistsPanel(QWidget* parent = nullptr);

    void render(const PlaylistLibraryState& library, const std::optional<QString>& openPlaylistId);
    std::vector<PlaylistCard*> cards() const;

signals:
    void createRequested();
    void openRequested(const QString& playlistId);
    void renameRequested(const QString& playlistId);
    void deleteRequested(const QString& playlistId);

private:
    void _rebuildCards(const std::vector<SavedPlaylist>& playlists);

    QLabel* _count = nullptr;
    QToolButton* _addButton = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _loading = nullptr;
    QWidget* _empty = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _cardsLayout = nullptr;
    std::optional<std::vector<SavedPlaylist>> _shownPlaylists;
};

}  // namespace vlm::app
