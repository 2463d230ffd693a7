#pragma once

#include "models/broadcast_log_entry.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vlm::app {

class LogRow;

// The diagnostic log, collapsed at first: a header with the entry count and Clear, and
// when expanded the entries, newest at the bottom, in a list at most 220 high that opens at
// its bottom end. Stream keys in the messages are masked.
class LogsCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListMaxHeight = 220;

    explicit LogsCard(QWidget* parent = nullptr);

    void setValues(const std::vector<BroadcastLogEntry>& logs, const QStringList& streamKeys);

    bool isExpanded() const { return _expanded; }
    void toggleExpanded();
    QString headerText() const;
    QPushButton* clearButton() const { return _clear; }
    QLabel* emptyText() const { return _empty; }
    QScrollArea* list() const { return _scroll; }
    const std::vector<LogRow*>& rows() const { return _rows; }

signals:
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _rebuildRows();
    void _fitList();

    bool _expanded = false;
    std::vector<BroadcastLogEntry> _logs;
    QStringList _keys;
    std::vector<BroadcastLogEntry> _shownLogs;
    bool _rowsBuilt = false;
    QWidget* _header = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _clear = nullptr;
    QLabel* _arrow = nullptr;
    QLabel* _empty = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _rowsHost = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::vector<LogRow*> _rows;
};

}  // namespace vlm::app
