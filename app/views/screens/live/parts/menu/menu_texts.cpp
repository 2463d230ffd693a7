/*
 * Formats the menu cards' texts: an elapsed-time clock, the name of the selected audio source and
 * a recording count. Each text with words in it is localised through AppLocalizations::copy.
 */
#include "views/screens/live/parts/menu/menu_texts.h"

#include "l10n/app_localizations.h"

#include <algorithm>

namespace vlm::app {

QString formatClock(int seconds)
{
    // Negative input is floored at 0. For example, 3723 gives 1 hour, 2 minutes and 3 seconds,
    // shown as 1:02:03, while 307 gives 05:07.
    const int total = std::max(0, seconds);
    const int hours = total / 3600;
    const int minutes = total / 60 % 60;
    const int rest = total % 60;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    // Hours are not zero-padded, so 36000 seconds reads 10:00:00 and 3600 reads 1:00:00.
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

QString audioSourceLabel(SelectedAudioSource source)
{
    switch (source) {
    case SelectedAudioSource::mic:
        return AppLocalizations::copy(QStringLiteral("Microphone"), QStringLiteral("ไมโครโฟน"));
    case SelectedAudioSource::playlist:
        return AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์"));
    case SelectedAudioSource::mixed:
        // Mixed, and any value outside the listed cases, falls through to the Mixed label below.
        break;
    }
    return AppLocalizations::copy(QStringLiteral("Mixed"), QStringLiteral("ผสม"));
}

QString recordingCountText(int count)
{
    // Only exactly 1 is singular, so 0 reads "0 recordings".
    if (count == 1)
        return AppLocalizations::copy(QStringLiteral("1 recording"), QStringLiteral("1 ไฟล์ที่อัด"));
    return AppLocalizations::copy(QStringLiteral("%1 recordings"), QStringLiteral("%1 ไฟล์ที่อัด")).arg(count);
}

}  // namespace vlm::app
