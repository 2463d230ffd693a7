// The settings screen's manual update check.
#include "settings_screen.h"

#include "services/update/desktop_update_service.h"
#include "views/update/desktop_update_prompt.h"
#include "views/update/update_result_dialog.h"
#include "views/update/update_texts.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QPointer>

#include <optional>

namespace vlm::app {

QCoro::Task<void> SettingsScreen::onCheckDesktopUpdate(DesktopUpdateFlow flow)
{
    // Guards against the screen being destroyed while the check is awaited; after that, touching
    // this would be invalid.
    QPointer<SettingsScreen> self(this);
    const DesktopUpdateCheckResult result = co_await flow.service->checkForUpdate();
    if (!self)
        co_return;
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    std::optional<QCoro::Task<void>> showing;
    switch (result.status) {
    case DesktopUpdateCheckStatus::upToDate:
        showing = _showUpdateDialog(UpdateTexts::alreadyLatest(result.currentVersion), UpdateTexts::upToDate());
        break;
    case DesktopUpdateCheckStatus::updateAvailable:
        // An available update without a manifest shows nothing.
        if (result.manifest) {
            // flow is moved here, so it must not be used again after this case.
            QCoro::Task<bool> offering = presentDesktopUpdateFlow(this, result.currentVersion, *result.manifest, std::move(flow));
            co_await offering;
        }
        break;
    case DesktopUpdateCheckStatus::noManifest:
        showing = _showUpdateDialog(UpdateTexts::notMarkedForPlatform(), UpdateTexts::invalidManifest());
        break;
    case DesktopUpdateCheckStatus::endpointMissing:
        showing = _showUpdateDialog(UpdateTexts::missingEndpointBody(), UpdateTexts::missingEndpoint());
        break;
    case DesktopUpdateCheckStatus::invalidManifest:
    // Both failures show the service's own message under one title.
    case DesktopUpdateCheckStatus::networkError:
        showing = _showUpdateDialog(result.message, UpdateTexts::checkFailed());
        break;
    }
    // showing stays empty after the updateAvailable case, so only the other outcomes wait for a
    // dialog here.
    if (showing)
        co_await *showing;
}

QCoro::Task<void> SettingsScreen::_showUpdateDialog(QString message, QString title)
{
    // The dialog is created without a parent and shown over this screen through present.
    auto* dialog = new UpdateResultDialog(title, message);
    dialog->present(this);
    // Waits until the dialog is answered. The bool answer is ignored, so any answer simply ends
    // the check.
    co_await awaitAnswer<bool>(dialog);
}

}  // namespace vlm::app
