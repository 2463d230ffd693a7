#pragma once

#include "models/broadcast_log_entry.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// One log line: the local time (HH:mm:ss), the severity tag and the message.
class LogRow : public QWidget {
    Q_OBJECT
public:
    // message is the text to show, already masked.
    LogRow(const BroadcastLogEntry& entry, const QString& message, QWidget* parent = nullptr);

    static QString timeText(std::int64_t timestampMs);
    static QRgb severityColor(const QString& severity);

    QString text() const;

private:
    QLabel* _time = nullptr;
    QLabel* _tag = nullptr;
    QLabel* _message = nullptr;
};

}  // namespace vlm::app
