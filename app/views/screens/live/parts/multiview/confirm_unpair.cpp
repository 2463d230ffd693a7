/*
 * Asks for confirmation with a bidirectionally safe quoted node name, then unpairs by id. The node
 * is taken by value, so it stays valid across the dialog. The view model is a reference and must
 * outlive the task.
 */
#include "views/screens/live/parts/multiview/confirm_unpair.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/isolated_text.h"

#include <QPointer>

namespace vlm::app {

QCoro::Task<> confirmUnpair(QWidget* context, LocalCameraViewModel& camera, LocalCameraNode node)
{
    const QString unpair = AppLocalizations::copy(QStringLiteral("Unpair"), QStringLiteral("ยกเลิกการจับคู่"));
    const QString quoted = QLatin1Char('"') + isolatedText(node.name) + QLatin1Char('"');
    const QString text = AppLocalizations::copy(
        QStringLiteral("Unpair ") + quoted
            + QStringLiteral("? It stops publishing and must re-enter the 6-digit code to reconnect."),
        QStringLiteral("ยกเลิกจับคู่ ") + quoted + QStringLiteral("? กล้องจะหยุดส่งภาพ และต้องใส่รหัส 6 หลักใหม่เพื่อเชื่อมต่อใหม่"));
    // The title and the confirm button both use the "Unpair" text.
    const bool confirmed = co_await ConfirmDialog::ask(context, unpair, text, unpair, QStringLiteral("confirmUnpairDialog"));
    // When the dialog is cancelled, nothing is sent and the task ends.
    if (confirmed)
        co_await camera.unpairRemoteNode(node.id);
}

}  // namespace vlm::app
