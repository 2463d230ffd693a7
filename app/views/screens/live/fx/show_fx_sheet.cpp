#include "show_fx_sheet.h"

#include "views/screens/live/console/console_palette.h"
#include "views/widgets/bottom_sheet.h"

namespace vlm::app {

FxToolbar* showFxSheet(QWidget* context, FxModels models)
{
    auto* toolbar = new FxToolbar(models);
    // The console's dark tool sheet; the toolbar scrolls its own rows.
    auto* sheet = new BottomSheet(context, toolbar, ConsolePalette::kDarkSheet);
    sheet->setObjectName(QStringLiteral("fxSheet"));
    return toolbar;
}

}  // namespace vlm::app
