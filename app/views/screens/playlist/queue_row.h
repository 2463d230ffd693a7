#pragma once

#include "views/screens/playlist/track_filter.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vlm::app {

// One entry of the now-playing queue in the queue panel: a play or pause icon, the title
// (accented when current), the artist or "#position", the length when known, and "Remove".
class QueueRow : public QFrame {
    Q_OBJECT
public:
    QueueRow(const FilteredTrack& entry, QWidget* parent = nullptr);

    const FilteredTrack& entry() const { return _entry; }
    // Updates the icon and the title's emphasis in place.
    void setStatus(bool current, bool playing);
    bool isCurrent() const { return _current; }
    QToolButton* removeButton() const { return _remove; }

signals:
    void activated(const FilteredTrack& entry, bool current);
    void removeRequested(const FilteredTrack& entry, bool current);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FilteredTrack _entry;
    bool _current = false;
    bool _playing = false;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QToolButton* _remove = nullptr;
};

}  // namespace vlm::app
