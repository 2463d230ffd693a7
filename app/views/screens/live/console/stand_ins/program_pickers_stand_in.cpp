/*
 * Shows a timed snack with the picker note on the messenger found from context. The snack uses the
 * messenger's default tone and duration.
 */
#include "program_pickers_stand_in.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/snack_messenger.h"

namespace vlm::app {

void showProgramPickerStandIn(QWidget* context)
{
    SnackMessenger::of(context)->show(SnackMessage::timed(
        context, AppLocalizations::copy(QStringLiteral("The program source picker is not built yet."),
                                        QStringLiteral("ตัวเลือกภาพออกอากาศยังไม่พร้อมใช้งาน"))));
}

}  // namespace vlm::app
