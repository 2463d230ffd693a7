/*
 * Hands the studio over to an installer as one coroutine: the service first confirms the path can
 * be launched, then the recording stop is awaited, then every broadcast channel's stop, pending
 * saves are flushed, and finally the service's launch-and-exit task is awaited. A failed check or
 * stop throws DesktopUpdateDownloadException, so none of the later steps run.
 */
#include "self_update_hand_over.h"

#include "platform/recording_bridge.h"
#include "services/update/desktop_update_download_exception.h"
#include "services/update/desktop_update_service.h"
#include "viewmodels/broadcast_view_model.h"

namespace vlm::app {
namespace {

// Turns a failed call outcome into an exception whose text names the stage given in `what`, such
// as "recording", followed by the failure's message; a success returns quietly.
void throwIfFailed(const CallOutcome& outcome, const char* what)
{
    if (outcome.succeeded())
        return;
    throw DesktopUpdateDownloadException(QStringLiteral("Could not stop the %1: %2")
                                             .arg(QLatin1String(what), QString::fromStdString(outcome.failure->message)));
}

}  // namespace

SelfUpdateHandOver::SelfUpdateHandOver(ProviderContainer& providers, RecordingBridge& recording,
                                       DesktopUpdateService& service)
    : _providers(&providers), _recording(&recording), _service(&service)
{
}

QCoro::Task<void> SelfUpdateHandOver::operator()(QString installerPath) const
{
    // Copies: the caller's object may go away while this waits.
    ProviderContainer* providers = _providers;
    RecordingBridge* recording = _recording;
    DesktopUpdateService* service = _service;
    if (!service->canLaunchInstaller(installerPath))
        throw DesktopUpdateDownloadException(DesktopUpdateService::notLaunchableMessage());
    // Stopping when idle is harmless, and a recording started meanwhile is caught too.
    throwIfFailed(co_await recording->stop(), "recording");
    throwIfFailed(co_await providers->read<BroadcastViewModel>().stopAllChannels(), "broadcast");
    providers->flushSaves();
    QCoro::Task<void> launching = service->launchInstallerAndExit(installerPath);
    co_await launching;
}

}  // namespace vlm::app
