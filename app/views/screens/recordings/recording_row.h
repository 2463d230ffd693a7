#pragma once

#include "models/recorded_file.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <utility>

class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class PopupMenu;
class ScrubSlider;

struct RecordingRowValues {
    RecordedFile file;
    bool isPreviewFile = false;
    bool isPlaying = false;
    bool canPlay = true;
    // The file the running recording writes: it cannot be renamed or deleted.
    bool isBeingRecorded = false;
    qint64 positionMs = 0;
    qint64 lengthMs = 0;
};

// One saved recording: play control, name and facts, a menu (share, rename, delete), and
// for the previewed file a scrub bar under it.
class RecordingRow : public QWidget {
    Q_OBJECT
public:
    explicit RecordingRow(QWidget* parent = nullptr);

    void setValues(const RecordingRowValues& values);
    const RecordingRowValues& values() const { return _values; }

    QToolButton* playButton() const { return _play; }
    QToolButton* menuButton() const { return _menuButton; }
    // None until the row is first previewed.
    ScrubSlider* scrubBar() const { return _scrub; }
    QString metaText() const;
    // The name as painted at the row's width, cut with "…" when it does not fit; the row's
    // tooltip then holds it whole.
    QString shownName() const;
    // Opens the menu (share, rename, a divider, delete); returned for tests.
    PopupMenu* openMenu();

signals:
    void playRequested(const RecordedFile& file);
    void shareRequested(const RecordedFile& file);
    void renameRequested(const RecordedFile& file);
    void deleteRequested(const RecordedFile& file);
    void seekRequested(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the name and the facts are painted: between the play control and the menu.
    std::pair<int, int> _textSpan() const;
    void _updateToolTip();

    RecordingRowValues _values;
    QToolButton* _play = nullptr;
    // Rows come by the thousand: the name and the facts are painted, not child widgets.
    QFont _nameFont;
    QFont _metaFont;
    QStringList _meta;
    QToolButton* _menuButton = nullptr;
    ScrubSlider* _scrub = nullptr;
    QVBoxLayout* _outer = nullptr;
};

}  // namespace vlm::app
