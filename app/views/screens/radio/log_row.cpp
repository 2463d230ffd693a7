/*
 * Builds one row of the diagnostic log: a grey monospace time, a coloured severity tag and a
 * wrapping message, placed side by side and aligned at the top. The row only formats what it is
 * given. The static helpers decide the time text and the tag colour, and text() reads the message
 * back.
 */
#include "log_row.h"

#include "views/screens/radio/radio_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

LogRow::LogRow(const BroadcastLogEntry& entry, const QString& message, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    _time = new QLabel(timeText(entry.timestampMs), this);
    _time->setFont(RadioStyle::monospace(0.8));
    _time->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(_time, 0, Qt::AlignTop);
    const QRgb colour = severityColor(entry.severity);
    _tag = new QLabel(entry.severity, this);
    _tag->setObjectName(QStringLiteral("logSeverity"));
    QFont tagFont = RadioStyle::scaled(font(), 0.7, QFont::Bold);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    _tag->setFont(tagFont);
    // Plain text for the tag and the message, so log contents that contain markup are never
    // rendered as HTML.
    _tag->setTextFormat(Qt::PlainText);
    _tag->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 1px 4px;")
                            .arg(RadioStyle::css(colour), RadioStyle::css(colour, 0.12)));
    layout->addWidget(_tag, 0, Qt::AlignTop);
    _message = new QLabel(message, this);
    _message->setObjectName(QStringLiteral("logMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->setFont(RadioStyle::monospace(0.8));
    _message->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kText, 0.85)));
    layout->addWidget(_message, 1);
}

QString LogRow::timeText(std::int64_t timestampMs)
{
    // Milliseconds since the epoch, shown in the machine's local time; for example, 0 becomes
    // 07:00:00 on a UTC+7 clock.
    return QDateTime::fromMSecsSinceEpoch(timestampMs).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QRgb LogRow::severityColor(const QString& severity)
{
    // An exact, case-sensitive match: "error" or "Error" falls through to grey.
    if (severity == QLatin1String("ERROR"))
        return RadioStyle::kRed;
    if (severity == QLatin1String("WARNING"))
        return RadioStyle::kOrange;
    return RadioStyle::kGrey;
}

QString LogRow::text() const
{
    return _message->text();
}

}  // namespace vlm::app
