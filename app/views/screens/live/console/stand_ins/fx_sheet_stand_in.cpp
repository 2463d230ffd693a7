/*
 * Opens a dark console sheet named fxSheet. Its only content is a note label created without a
 * parent and handed to openConsoleSheet.
 */
#include "fx_sheet_stand_in.h"

#include "stand_in_note.h"
#include "views/screens/live/console/console_sheet.h"

namespace vlm::app {

void showFxSheetStandIn(QWidget* context)
{
    openConsoleSheet(context,
                     standInNote(QStringLiteral("The Effects sheet is not built yet."),
                                 QStringLiteral("แผ่นเอฟเฟกต์ยังไม่พร้อมใช้งาน"), nullptr),
                     ConsoleSheetLook::dark, false, QStringLiteral("fxSheet"));
}

}  // namespace vlm::app
