#pragma once

#include "services/update/desktop_update_manifest.h"

#include <QString>

#include <optional>

namespace vlm::app {

enum class DesktopUpdateCheckStatus { upToDate, updateAvailable, noManifest, endpointMissing, invalidManifest, networkError };

// "DesktopUpdateCheckStatus.updateAvailable".
QString toString(DesktopUpdateCheckStatus status);

struct DesktopUpdateCheckResult {
    DesktopUpdateCheckStatus status = DesktopUpdateCheckStatus::networkError;
    // Only for updateAvailable, upToDate and noManifest.
    std::optional<DesktopUpdateManifest> manifest;
    // The running build's version, trimmed.
    QString currentVersion;
    // For the user or the log.
    QString message;
};

}  // namespace vlm::app
