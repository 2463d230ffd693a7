#pragma once

#include "models/saved_playlist.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vlm::app {

class PopupMenu;

// One playlist in the playlists column: a music-queue tile, the name, "N songs · length"
// and a menu with "Rename" and "Delete". A click on the card opens the playlist.
class PlaylistCard : public QFrame {
    Q_OBJECT
public:
    PlaylistCard(const SavedPlaylist& playlist, QWidget* parent = nullptr);

    const QString& playlistId() const { return _playlistId; }
    void setOpen(bool open);
    bool isOpen() const { return _open; }
    PopupMenu* menu() const { return _menu; }
    QString nameText() const;

signals:
    void openRequested(const QString& playlistId);
    void renameRequested(const QString& playlistId);
    void deleteRequested(const QString& playlistId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _elideName();

    QString _playlistId;
    QString _name;
    bool _open = false;
    QLabel* _nameLabel = nullptr;
    QToolButton* _menuButton = nullptr;
    PopupMenu* _menu = nullptr;
};

}  // namespace vlm::app
