#pragma once

#include "util/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace vlm::app {

class DesktopUpdateService;
class RecordingBridge;

// Ends the studio's work before the verified installer takes over: the running recording
// and every broadcast channel stop cleanly (each awaited), pending saves reach the disk, then
// the service starts the installer and quits. A file this build does not start stops
// nothing. Throws DesktopUpdateDownloadException with the reason when it cannot go on.
class SelfUpdateHandOver {
public:
    SelfUpdateHandOver(ProviderContainer& providers, RecordingBridge& recording, DesktopUpdateService& service);

    QCoro::Task<void> operator()(QString installerPath) const;

private:
    ProviderContainer* _providers;
    RecordingBridge* _recording;
    DesktopUpdateService* _service;
};

}  // namespace vlm::app
