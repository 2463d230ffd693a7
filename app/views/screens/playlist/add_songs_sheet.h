#pragma once

#include <QFrame>

class QLabel;

namespace vlm::app {

class BottomSheet;

// One option of the add sheet: a title, an optional badge and a subtitle; a click chooses it.
class AddOptionRow : public QFrame {
    Q_OBJECT
public:
    AddOptionRow(const QString& title, const QString& badge, const QString& subtitle, QWidget* parent = nullptr);

signals:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The content of the sheet that adds songs to a playlist: "Add to "name"", "Pick Audio
// Files" and, when the queue snapshot is not empty, "Import Now Playing".
class AddSongsSheet : public QWidget {
    Q_OBJECT
public:
    AddSongsSheet(const QString& playlistName, qsizetype snapshotCount, QWidget* parent = nullptr);

signals:
    void pickFilesChosen();
    void importNowPlayingChosen();
};

}  // namespace vlm::app
