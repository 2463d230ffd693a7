/*
 * Builds the display strings of the recordings screens: counted phrases chosen by count, each with
 * an English and a Thai form passed to AppLocalizations::copy, a local date-and-time stamp, and a
 * file name without its extension. Every function is static and keeps no state, so callers may use
 * them in any order.
 */
#include "recordings_texts.h"

#include "l10n/app_localizations.h"

#include <QDateTime>

namespace vlm::app {

namespace {

// Pads to two digits for the date and time fields, e.g. 7 gives "07" and 12 stays "12".
QString two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString RecordingsTexts::savedFiles(qsizetype count)
{
    const QString number = QString::number(count);
    // Zero gets its own phrase in both languages; English switches to the plural from 2 up, while
    // the Thai form is the same for 1 and more.
    if (count == 0)
        return AppLocalizations::copy(QStringLiteral("No saved files"), QStringLiteral("ยังไม่มีไฟล์"));
    return AppLocalizations::copy(count == 1 ? QStringLiteral("1 saved file") : number + QStringLiteral(" saved files"),
                                  QStringLiteral("บันทึกแล้ว ") + number + QStringLiteral(" ไฟล์"));
}

QString RecordingsTexts::liveChannels(int count)
{
    // Negative counts read as none too, so the text never shows a count below 1.
    if (count <= 0)
        return AppLocalizations::copy(QStringLiteral("No live channels"), QStringLiteral("ยังไม่มีช่อง live"));
    const QString number = QString::number(count);
    return AppLocalizations::copy(count == 1 ? QStringLiteral("1 channel live") : number + QStringLiteral(" channels live"),
                                  number + QStringLiteral(" ช่อง live"));
}

QString RecordingsTexts::recordedAt(qint64 createdAtMs)
{
    // The milliseconds are read as UTC and then shifted to the machine's zone, e.g. 0 gives
    // "1970-01-01 07:00" on a machine at UTC+7.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::UTC).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return QString::number(date.year()) + QLatin1Char('-') + two(date.month()) + QLatin1Char('-') + two(date.day()) +
           QLatin1Char(' ') + two(time.hour()) + QLatin1Char(':') + two(time.minute());
}

QString RecordingsTexts::baseName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf gives -1 without a dot, so the name is returned whole; "a.b.wav" gives "a.b",
    // and ".wav" stays whole because its dot sits at index 0.
    return dot > 0 ? fileName.left(dot) : fileName;
}

}  // namespace vlm::app
