#pragma once

#include "recording_row.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vlm::app {

// The saved recordings under the console: a header with the count and a refresh button,
// then one row per file in the given order, or the empty state. Rows are reused in place.
class RecordingsLibrary : public QWidget {
    Q_OBJECT
public:
    // Rows made at once (more than a screenful), then per later turn of the event loop.
    static constexpr qsizetype kFirstRows = 30;
    static constexpr qsizetype kRowsPerTurn = 150;
    static constexpr int kTurnPauseMs = 16;

    explicit RecordingsLibrary(QWidget* parent = nullptr);

    void setRows(const std::vector<RecordingRowValues>& rows);

    // The rows made so far, in list order; a long list is complete a few turns later.
    QList<RecordingRow*> rows() const { return _rows; }
    QString headerCount() const;
    QWidget* emptyState() const { return _empty; }
    QPushButton* refreshButton() const { return _refresh; }

signals:
    void refreshRequested();
    void playRequested(const RecordedFile& file);
    void shareRequested(const RecordedFile& file);
    void renameRequested(const RecordedFile& file);
    void deleteRequested(const RecordedFile& file);
    void seekRequested(double seconds);

private:
    void _addRows(qsizetype count);

    std::vector<RecordingRowValues> _wanted;
    bool _isGrowing = false;
    QLabel* _count = nullptr;
    QPushButton* _refresh = nullptr;
    QWidget* _empty = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    QList<RecordingRow*> _rows;
};

}  // namespace vlm::app
