/*
 * Declares the static text functions the support check builds its rows from. They are grouped per
 * row: a title, then the details that row can show. None holds state, and each resolves its
 * language through AppLocalizations when called.
 */
#pragma once

#include <QString>

namespace vlm::app {

// The support check's row titles and details in the active language.
class SupportCheckTexts {
public:
    static QString platformTitle();
    static QString platformDetail(const QString& qtVersion, const QString& displayPlatform);

    static QString audioTitle();
    static QString audioNotReported();
    static QString outputThroughPulse();
    static QString outputToNullDevice();
    static QString outputNotOpen();
    static QString captureDevice(bool present);

    static QString broadcastTitle();
    static QString noFfmpeg();
    static QString ffmpegSilent(const QString& path);
    // Call only with at least one flag set; both false still yields the FLV wording.
    static QString ffmpegLacks(const QString& path, bool lacksAac, bool lacksFlv);
    static QString ffmpegReady(const QString& path);

    static QString recordingTitle();
    static QString noDocumentsFolder();
    static QString recordingsReadOnly(const QString& folder);
    static QString recordingsWritable(const QString& folder);

    static QString playlistTitle();
    static QString playlistDetail();

    static QString windowTitle();
    static QString noTray();
    static QString trayReady();
};

}  // namespace vlm::app
