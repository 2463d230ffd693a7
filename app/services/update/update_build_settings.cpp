#include "services/update/desktop_update_service.h"

#include <QCoreApplication>

namespace vlm::app {

// Alone in its file: only this file is rebuilt when the build's manifest address changes.
DesktopUpdateService::Settings DesktopUpdateService::Settings::fromBuild()
{
    Settings settings;
    settings.manifestUrl = qEnvironmentVariableIsSet(kManifestUrlVariable)
                               ? qEnvironmentVariable(kManifestUrlVariable)
                               : QStringLiteral(VELMORANT_UPDATE_MANIFEST_URL);
    settings.currentVersion = QStringLiteral(VELMORANT_DISPLAY_VERSION);
    settings.profile = DesktopUpdatePlatformProfile::linuxProfile();
    settings.exitApplication = [](int code) { QCoreApplication::exit(code); };
    return settings;
}

}  // namespace vlm::app
