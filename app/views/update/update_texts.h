/*
 * Declares the update texts as static functions, so callers need no instance; each call builds its
 * text anew in the active language, and those that take a version, notes or an error embed that
 * value as given.
 */
#pragma once

#include <QString>

namespace vlm::app {

// The update prompt's, banner's and self-update dialogs' texts in the active language.
class UpdateTexts {
public:
    static QString updateAvailable();
    static QString currentVersion(const QString& version);
    static QString latestVersion(const QString& version);
    static QString notes(const QString& notes);
    static QString later();
    static QString updateAndRestartNow();
    static QString versionAvailable(const QString& version);
    static QString installing();
    static QString downloadingUpdate();
    static QString installingAndRestarting();
    // Takes a fraction where 1 means complete; values outside 0 to 1 are clamped when shown.
    static QString percent(double progress);
    static QString checkFailed();
    static QString couldNotInstall(const QString& error);
    static QString openDownload();
    static QString close();
    static QString upToDate();
    static QString alreadyLatest(const QString& version);
    static QString invalidManifest();
    static QString notMarkedForPlatform();
    static QString missingEndpoint();
    static QString missingEndpointBody();
    static QString updateCheck();
    static QString updateCheckHint();
};

}  // namespace vlm::app
