#pragma once

#include "models/audio_state.h"
#include "models/saved_playlist.h"
#include "views/screens/playlist/track_filter.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class QueuePanel;
class SearchField;
class SongRow;

// The songs level of one open playlist, one scrolling column: the header (back arrow in the
// narrow layout, name, count, "Add Songs", the round play-all button), the queue panel, the
// song search and the matching songs or an empty state.
class SongsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SongsPanel(QWidget* parent = nullptr);

    void render(const SavedPlaylist& playlist, const AudioState& audio, const QString& songQuery,
                const QString& queueQuery, bool showBack);

    QueuePanel* queuePanel() const { return _queue; }
    SearchField* songSearchField() const { return _search; }
    std::vector<SongRow*> rows() const;

signals:
    void backRequested();
    void addSongsRequested();
    void playAllRequested();
    void songQueryEdited(const QString& raw);
    void resetSongSearchRequested();
    void playNowRequested(const FilteredTrack& entry);
    void playNextRequested(const FilteredTrack& entry);
    void addToQueueRequested(const FilteredTrack& entry);
    void removeRequested(const FilteredTrack& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _elideName();
    void _rebuildRows(const std::vector<FilteredTrack>& entries);

    QToolButton* _back = nullptr;
    QLabel* _name = nullptr;
    QString _fullName;
    QLabel* _count = nullptr;
    QToolButton* _playAll = nullptr;
    QueuePanel* _queue = nullptr;
    SearchField* _search = nullptr;
    QWidget* _emptySongs = nullptr;
    QWidget* _emptySearch = nullptr;
    QLabel* _emptySearchQuery = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::optional<std::vector<FilteredTrack>> _shownEntries;
};

}  // namespace vlm::app
