/*
 * Renders a check status as "DesktopUpdateCheckStatus." followed by the enumerator's name, for
 * logs and messages.
 */
#include "services/update/desktop_update_check_result.h"

namespace vlm::app {

QString toString(DesktopUpdateCheckStatus status)
{
    // Starts empty, so a value outside the six cases gives just "DesktopUpdateCheckStatus."
    // instead of reading an unset pointer; networkError, for instance, gives
    // "DesktopUpdateCheckStatus.networkError".
    const char* name = "";
    switch (status) {
    case DesktopUpdateCheckStatus::upToDate:
        name = "upToDate";
        break;
    case DesktopUpdateCheckStatus::updateAvailable:
        name = "updateAvailable";
        break;
    case DesktopUpdateCheckStatus::noManifest:
        name = "noManifest";
        break;
    case DesktopUpdateCheckStatus::endpointMissing:
        name = "endpointMissing";
        break;
    case DesktopUpdateCheckStatus::invalidManifest:
        name = "invalidManifest";
        break;
    case DesktopUpdateCheckStatus::networkError:
        name = "networkError";
        break;
    }
    return QStringLiteral("DesktopUpdateCheckStatus.") + QLatin1String(name);
}

}  // namespace vlm::app
