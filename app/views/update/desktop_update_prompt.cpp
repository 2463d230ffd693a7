/*
 * Offers a newer desktop version and runs the self-update. The automatic check asks the service,
 * drops a version the user declined, and then either shows the banner while live or shows the
 * prompt dialog. `presentFlow` turns the dialog's result into a FlowAnswer, and only a declined
 * answer records the skipped version. Every path that accepts goes through `runDesktopSelfUpdate`,
 * which hands the service and the hand-over to a SelfUpdateDialog.
 */
#include "desktop_update_prompt.h"

#include "platform/desktop_platform.h"
#include "platform/preferences.h"
#include "platform/recording_bridge.h"
#include "self_update_hand_over.h"
#include "services/update/desktop_update_service.h"
#include "update_banner.h"
#include "update_prompt_dialog.h"
#include "util/launch_task.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QPointer>

namespace vlm::app {
namespace {

// vanished covers a dialog destroyed unanswered and a context gone while waiting, which are kept
// apart from declined.
enum class FlowAnswer { updated, declined, vanished };

QCoro::Task<FlowAnswer> presentFlow(QWidget* context, QString currentVersion, DesktopUpdateManifest manifest,
                                    DesktopUpdateFlow flow)
{
    QPointer<QWidget> mounted(context);
    auto* dialog = new UpdatePromptDialog(currentVersion, manifest.latestVersion, manifest.notes.value_or(QString()));
    dialog->present(context);
    const std::optional<bool> answer = co_await awaitAnswer<bool>(dialog);
    // The context is checked again after the wait, because the shell may have been torn down while
    // the dialog was open.
    if (!answer || !mounted)
        co_return FlowAnswer::vanished;
    if (!*answer)
        co_return FlowAnswer::declined;
    QCoro::Task<void> updating = runDesktopSelfUpdate(mounted, std::move(manifest), std::move(flow));
    co_await updating;
    // updated means the user accepted and the self-update dialog has since closed, however it
    // ended.
    co_return FlowAnswer::updated;
}

}  // namespace

DesktopUpdateFlow DesktopUpdateFlow::forStudio(ProviderContainer& providers)
{
    DesktopUpdateService& service = DesktopUpdateService::instance();
    // Uses the process-wide service and recording bridge, and the providers' store.
    return {&service, &providers.read<Preferences>(),
            SelfUpdateHandOver(providers, RecordingBridge::instance(), service)};
}

QCoro::Task<void> maybeAutoCheckForDesktopUpdate(QWidget* context, std::function<bool()> isLive,
                                                 ProviderContainer& providers)
{
    if (!DesktopPlatform::isDesktopRuntime())
        co_return;
    DesktopUpdateFlow flow = DesktopUpdateFlow::forStudio(providers);
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    QCoro::Task<void> checking = autoCheckForDesktopUpdate(context, std::move(isLive), std::move(flow));
    co_await checking;
}

QCoro::Task<void> autoCheckForDesktopUpdate(QWidget* context, std::function<bool()> isLive, DesktopUpdateFlow flow)
{
    QPointer<QWidget> mounted(context);
    const DesktopUpdateCheckResult result = co_await flow.service->checkForUpdate();
    // The check may take a while; a context gone by then, any status other than updateAvailable,
    // or a missing manifest ends it quietly.
    if (!mounted || result.status != DesktopUpdateCheckStatus::updateAvailable || !result.manifest)
        co_return;
    const DesktopUpdateManifest& manifest = *result.manifest;
    // Example: skipped "2.4.0" with "2.4.0" offered returns here; "2.5.0" is offered again.
    if (flow.preferences->getString(kSkippedVersionKey) == manifest.latestVersion)
        co_return;
    if (isLive()) {
        // While live, the banner is shown in place of the modal dialog, and nothing is recorded
        // here.
        showDesktopUpdateBanner(mounted, manifest, std::move(flow));
        co_return;
    }
    // Kept before `flow` is moved into the dialog flow, so the skip can still be written
    // afterwards.
    Preferences* preferences = flow.preferences;
    QCoro::Task<FlowAnswer> asking = presentFlow(mounted, result.currentVersion, manifest, std::move(flow));
    const FlowAnswer answer = co_await asking;
    // Only the user's own "Later" counts; a dialog gone with its shell decided nothing.
    if (answer == FlowAnswer::declined)
        recordSkippedVersion(*preferences, manifest.latestVersion);
}

QCoro::Task<bool> presentDesktopUpdateFlow(QWidget* context, QString currentVersion, DesktopUpdateManifest manifest,
                                           DesktopUpdateFlow flow)
{
    // Unlike the automatic check, this path never records a declined version.
    QCoro::Task<FlowAnswer> asking = presentFlow(context, std::move(currentVersion), std::move(manifest), std::move(flow));
    const FlowAnswer answer = co_await asking;
    co_return answer == FlowAnswer::updated;
}

QCoro::Task<void> runDesktopSelfUpdate(QWidget* context, DesktopUpdateManifest manifest, DesktopUpdateFlow flow)
{
    // A null context shows nothing.
    if (!context)
        co_return;
    DesktopUpdateService* service = flow.service;
    // Captures the service pointer and its own copy of the manifest, so the download does not
    // depend on this frame's `manifest`.
    auto download = [service, manifest](std::function<void(double)> onProgress) {
        return service->downloadInstaller(manifest, std::move(onProgress));
    };
    auto* dialog = new SelfUpdateDialog(manifest.downloadUrl, std::move(download), std::move(flow.handOver));
    dialog->present(context);
    co_await awaitAnswer<bool>(dialog);
}

UpdateBanner* showDesktopUpdateBanner(QWidget* context, const DesktopUpdateManifest& manifest, DesktopUpdateFlow flow)
{
    QPointer<QWidget> mounted(context);
    Preferences* preferences = flow.preferences;
    const QString version = manifest.latestVersion;
    auto* banner = new UpdateBanner(
        version, [preferences, version]() { recordSkippedVersion(*preferences, version); },
        [mounted, manifest, flow]() {
            // The update button starts the self-update only while the context still exists;
            // `launch` starts it without waiting.
            if (mounted)
                launch(runDesktopSelfUpdate(mounted, manifest, flow));
        },
        context);
    banner->show();
    return banner;
}

void recordSkippedVersion(Preferences& preferences, const QString& version)
{
    // One key is overwritten each time, so only the latest declined version is remembered.
    preferences.setString(kSkippedVersionKey, version);
}

}  // namespace vlm::app
