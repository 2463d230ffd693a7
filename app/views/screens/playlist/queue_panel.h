#pragma once

#include "models/audio_state.h"
#include "views/screens/playlist/track_filter.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class CardStyle;
class QueueRow;
class SearchField;

// The now-playing queue inside the songs level: its count, "Clear queue", a search field
// and the matching entries in a list at most 220 logical pixels high. Rows are rebuilt only
// when the matching entries changed; which one is current is updated in place.
class QueuePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListMaxHeight = 220;

    explicit QueuePanel(QWidget* parent = nullptr);

    void render(const AudioState& audio, const QString& rawQuery);
    SearchField* searchField() const { return _search; }
    std::vector<QueueRow*> rows() const;

signals:
    void clearRequested();
    void queryEdited(const QString& raw);
    void resetSearchRequested();
    void rowActivated(const FilteredTrack& entry, bool current);
    void rowRemoveRequested(const FilteredTrack& entry, bool current);

private:
    void _rebuildRows(const std::vector<FilteredTrack>& entries);

    QLabel* _count = nullptr;
    QToolButton* _clear = nullptr;
    QLabel* _emptyHint = nullptr;
    SearchField* _search = nullptr;
    QScrollArea* _listScroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    QWidget* _noMatches = nullptr;
    QLabel* _noMatchesText = nullptr;
    QPushButton* _noMatchesReset = nullptr;
    std::optional<std::vector<FilteredTrack>> _shownEntries;
};

}  // namespace vlm::app
