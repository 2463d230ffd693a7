/*
 * Holds the fixed Linux and Windows rule sets as function-local statics, built once on first use
 * and returned by reference. It also provides the three checks the update service applies with
 * them.
 */
#include "services/update/desktop_update_platform_profile.h"

namespace vlm::app {

const DesktopUpdatePlatformProfile& DesktopUpdatePlatformProfile::linuxProfile()
{
    // "desktop" is not accepted: it would let a manifest meant for another system through.
    static const DesktopUpdatePlatformProfile profile{
        QStringLiteral("linux"), {QStringLiteral("linux")}, QStringLiteral(".AppImage"), QString(), true};
    return profile;
}

const DesktopUpdatePlatformProfile& DesktopUpdatePlatformProfile::windowsProfile()
{
    static const DesktopUpdatePlatformProfile profile{
        QStringLiteral("windows"),
        {QStringLiteral("windows"), QStringLiteral("win32"), QStringLiteral("win"), QStringLiteral("desktop")},
        QStringLiteral(".exe"),
        QStringLiteral(".exe"),
        false};
    return profile;
}

bool DesktopUpdatePlatformProfile::acceptsPlatform(const QString& platform) const
{
    // The incoming value is lower-cased, so "Linux" or "LINUX" match "linux". "desktop" matches
    // only the Windows list.
    return acceptedPlatforms.contains(platform.toLower());
}

bool DesktopUpdatePlatformProfile::hasInstallerSuffix(const QString& fileName) const
{
    // The name must be strictly longer than the suffix, so a name that is only ".AppImage" is
    // refused. "studio.appimage" passes because case is ignored.
    return fileName.size() > installerSuffix.size() && fileName.endsWith(installerSuffix, Qt::CaseInsensitive);
}

QString DesktopUpdatePlatformProfile::platformMismatchMessage() const
{
    return QStringLiteral("Manifest platform does not match ") + platformName;
}

}  // namespace vlm::app
