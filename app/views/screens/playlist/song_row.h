#pragma once

#include "views/screens/playlist/track_filter.h"

#include <QFrame>

namespace vlm::app {

class PopupMenu;

// One song of the open playlist: its position in the full playlist ("01"), title, artist
// (or "—"), length (or "—") and a menu with "Play now", "Play next", "Add to queue" and
// "Remove". A click on the row plays it now.
class SongRow : public QFrame {
    Q_OBJECT
public:
    SongRow(const FilteredTrack& entry, QWidget* parent = nullptr);

    const FilteredTrack& entry() const { return _entry; }
    PopupMenu* menu() const { return _menu; }

    // Zero-padded to at least two digits, counted from 1.
    static QString positionText(int index);

signals:
    void playNowRequested(const FilteredTrack& entry);
    void playNextRequested(const FilteredTrack& entry);
    void addToQueueRequested(const FilteredTrack& entry);
    void removeRequested(const FilteredTrack& entry);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FilteredTrack _entry;
    PopupMenu* _menu = nullptr;
};

}  // namespace vlm::app
