#pragma once

#include "models/broadcast_state.h"
#include "models/broadcast_statistics.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// The broadcast state in words with a coloured dot; while live, the duration and the LIVE badge.
class ConnectionStatusCard : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionStatusCard(QWidget* parent = nullptr);

    void setValues(BroadcastState state, const BroadcastStatistics& statistics);

    static QColor dotColor(BroadcastState state);

    QString labelText() const;
    QString durationText() const;
    bool isDurationShown() const;
    QWidget* liveBadge() const { return _badge; }

private:
    static QString _statusLabel(BroadcastState state);
    QLabel* _dot = nullptr;
    QLabel* _label = nullptr;
    QLabel* _duration = nullptr;
    QWidget* _badge = nullptr;
};

}  // namespace vlm::app
