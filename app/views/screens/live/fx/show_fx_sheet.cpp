#include "show_fx_sheet.h"

#include "views/screens/live/console/console_palette.h"
#include "views/widgets/bottom_sheet.h"

namespace vlm::app {

FxToolbar* showFxSheet(QWidget* context, FxModels models)
{
    auto* toolbar = new FxToolbar(models);
    auto* sheet = new BottomSheet(context, toolbar);
    sheet->setObjectName(QStringLiteral("fxSheet"));
    // The console's dark tool sheet; the toolbar scrolls its own rows.
    sheet->panel()->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: %1;"
                                                 " border-top-left-radius: 24px; border-top-right-radius: 24px; }")
                                      .arg(QColor::fromRgba(ConsolePalette::kDarkSheet).name()));
    return toolbar;
}

}  // namespace vlm::app
