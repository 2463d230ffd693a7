#pragma once

#include <QString>
#include <QtGlobal>

namespace vlm::app {

// The counted texts and small formats of the recordings screen and the Radio screen's
// recorder card, in the active language.
class RecordingsTexts {
public:
    // "No saved files", "1 saved file", "n saved files".
    static QString savedFiles(qsizetype count);
    // "1 channel live", "n channels live"; "No live channels" for none.
    static QString liveChannels(int count);
    // Local "YYYY-MM-DD HH:MM" of milliseconds since 1970 (UTC).
    static QString recordedAt(qint64 createdAtMs);
    // The file name without its extension: the part before the last "." unless that "."
    // is the first character.
    static QString baseName(const QString& fileName);
};

}  // namespace vlm::app
