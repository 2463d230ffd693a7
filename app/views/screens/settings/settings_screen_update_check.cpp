// The settings screen's manual update check.
#include "settings_screen.h"

#include "services/update/desktop_update_service.h"
#include "views/update/desktop_update_prompt.h"
#include "views/update/dialog_outcome.h"
#include "views/update/update_result_dialog.h"
#include "views/update/update_texts.h"

#include <QPointer>

namespace vlm::app {

QCoro::Task<void> SettingsScreen::onCheckDesktopUpdate(DesktopUpdateFlow flow)
{
    QPointer<SettingsScreen> self(this);
    const DesktopUpdateCheckResult result = co_await flow.service->checkForUpdate();
    if (!self)
        co_return;
    switch (result.status) {
    case DesktopUpdateCheckStatus::upToDate:
        co_await _showUpdateDialog(UpdateTexts::alreadyLatest(result.currentVersion), UpdateTexts::upToDate());
        break;
    case DesktopUpdateCheckStatus::updateAvailable:
        if (result.manifest)
            co_await presentDesktopUpdateFlow(this, result.currentVersion, *result.manifest, std::move(flow));
        break;
    case DesktopUpdateCheckStatus::noManifest:
        co_await _showUpdateDialog(UpdateTexts::notMarkedForPlatform(), UpdateTexts::invalidManifest());
        break;
    case DesktopUpdateCheckStatus::endpointMissing:
        co_await _showUpdateDialog(UpdateTexts::missingEndpointBody(), UpdateTexts::missingEndpoint());
        break;
    case DesktopUpdateCheckStatus::invalidManifest:
    case DesktopUpdateCheckStatus::networkError:
        co_await _showUpdateDialog(result.message, UpdateTexts::checkFailed());
        break;
    }
}

QCoro::Task<void> SettingsScreen::_showUpdateDialog(QString message, QString title)
{
    auto* dialog = new UpdateResultDialog(title, message, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await awaitDialogOutcome(dialog);
}

}  // namespace vlm::app
