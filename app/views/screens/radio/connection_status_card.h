#pragma once

#include "models/broadcast_state.h"
#include "models/broadcast_statistics.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace vlm::app {

class ElidedLabel;

// The broadcast state in words with a coloured dot; while live, the duration and the LIVE badge;
// while reconnecting, why (the text as given: the caller masks secrets).
class ConnectionStatusCard : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionStatusCard(QWidget* parent = nullptr);

    void setValues(BroadcastState state, const BroadcastStatistics& statistics,
                   const std::optional<QString>& retryReason = std::nullopt);

    static QColor dotColor(BroadcastState state);

    QString labelText() const;
    QString durationText() const;
    bool isDurationShown() const;
    QString reasonText() const;
    bool isReasonShown() const;
    QWidget* liveBadge() const { return _badge; }

private:
    static QString _statusLabel(BroadcastState state);
    QLabel* _dot = nullptr;
    QLabel* _label = nullptr;
    QLabel* _duration = nullptr;
    ElidedLabel* _reason = nullptr;
    QWidget* _badge = nullptr;
};

}  // namespace vlm::app
