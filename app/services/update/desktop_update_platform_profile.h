#pragma once

#include <QString>
#include <QStringList>

namespace vlm::app {

// What one operating system's build accepts from the update manifest and how it names the
// installer. This build runs the Linux profile; the Windows one shows the same rules in tests.
struct DesktopUpdatePlatformProfile {
    // The platform's name in messages ("linux").
    QString platformName;
    // Lower-case manifest "platform" values meant for this build.
    QStringList acceptedPlatforms;
    // The installer's file name ending (".AppImage"), matched without regard to case.
    QString installerSuffix;
    // Ends the made-up name when the address names no installer; on Linux none, so that only
    // a file its publisher named as an installer is ever started.
    QString fallbackSuffix;
    // Whether a verified installer of this profile is started by the studio itself.
    bool startsInstaller = false;

    static const DesktopUpdatePlatformProfile& linuxProfile();
    static const DesktopUpdatePlatformProfile& windowsProfile();

    bool acceptsPlatform(const QString& platform) const;
    // A file name long enough to carry the suffix and ending in it.
    bool hasInstallerSuffix(const QString& fileName) const;
    // "Manifest platform does not match linux".
    QString platformMismatchMessage() const;
};

}  // namespace vlm::app
