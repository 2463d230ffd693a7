#include "show_fx_sheet.h"

#include "views/widgets/bottom_sheet.h"

namespace vlm::app {

namespace {

constexpr QRgb kSheetColor = 0xFF15171C;

}  // namespace

FxToolbar* showFxSheet(QWidget* context, FxModels models)
{
    auto* toolbar = new FxToolbar(models);
    auto* sheet = new BottomSheet(context, toolbar);
    sheet->setObjectName(QStringLiteral("fxSheet"));
    // The Effects sheet is dark, like the console it sits on.
    sheet->panel()->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: %1;"
                                                 " border-top-left-radius: 24px; border-top-right-radius: 24px; }")
                                      .arg(QColor::fromRgba(kSheetColor).name()));
    return toolbar;
}

}  // namespace vlm::app
