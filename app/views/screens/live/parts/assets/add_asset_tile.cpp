/*
 * Paints the "Add" tile by filling an AddCellLook and handing it to paintAddCell. The press state
 * only changes the fill's opacity.
 */
#include "views/screens/live/parts/assets/add_asset_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/sources/add_cell_painter.h"

#include <QPainter>

namespace vlm::app {

AddAssetTile::AddAssetTile(std::function<void()> onAdd, QWidget* parent) : PressableSurface(std::move(onAdd), parent)
{
    setObjectName(QStringLiteral("assetAddTile"));
    setCursor(Qt::PointingHandCursor);
    // The accessible name is also the label paintEvent draws, so the visible text and the
    // screen-reader name stay the same.
    setAccessibleName(AppLocalizations::copy(QStringLiteral("Add"), QStringLiteral("เพิ่ม")));
}

void AddAssetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AddCellLook look;
    look.radius = 10;
    look.fill = QColor::fromRgba(ViewStyle::kPurple);
    // A pressed tile doubles the fill's alpha, from 0.1 to 0.2, as tap feedback.
    look.fill.setAlphaF(isPressed() ? 0.2 : 0.1);
    look.border = QColor::fromRgba(ViewStyle::kPurple);
    look.border.setAlphaF(0.5);
    look.iconColour = QColor(0xB8, 0xB0, 0xFF);
    look.labelColour = QColor(0xB8, 0xB0, 0xFF);
    paintAddCell(painter, QRectF(rect()), look, accessibleName());
}

}  // namespace vlm::app
