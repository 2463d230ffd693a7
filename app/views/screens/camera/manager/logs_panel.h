#pragma once

#include "viewmodels/camera/camera_log_line.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vlm::app {

// The LAN events, newest first: the three newest while collapsed, all when expanded. The
// header flips the flag only when there is a line, and shows its chevron only then. Each line
// shows its time, a folded line its count ("×12"), and secrets in addresses are masked.
class LogsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCollapsedLines = 3;

    explicit LogsPanel(QWidget* parent = nullptr);

    void setLines(const std::vector<CameraLogLine>& oldestFirst);
    // A line as it is shown.
    static QString shownLine(const CameraLogLine& line);
    bool isExpanded() const { return _expanded; }
    QWidget* header() const { return _header; }
    QLabel* chevron() const { return _chevron; }
    QLabel* emptyText() const { return _empty; }
    // The lines shown, top to bottom.
    QStringList shownLines() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _show();

    std::vector<CameraLogLine> _lines;
    bool _expanded = false;
    QWidget* _header = nullptr;
    QLabel* _chevron = nullptr;
    QLabel* _empty = nullptr;
    QVBoxLayout* _body = nullptr;
    std::vector<QLabel*> _rows;
};

}  // namespace vlm::app
