/*
 * Paints the scene grid's "New scene" cell with the shared add-cell painter. The border and icon
 * are purple and the border is half transparent. The white fill grows more opaque on hover and on
 * press. The save callback is handed straight to PressableSurface.
 */
#include "views/screens/live/parts/scenes/add_scene_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/sources/add_cell_painter.h"

#include <QPainter>

namespace vlm::app {

AddSceneTile::AddSceneTile(std::function<void()> onSave, QWidget* parent) : PressableSurface(std::move(onSave), parent)
{
    setObjectName(QStringLiteral("sceneAddTile"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(AppLocalizations::copy(QStringLiteral("New scene"), QStringLiteral("ฉากใหม่")));
}

void AddSceneTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AddCellLook look;
    look.radius = 12;
    // Fill alpha is 8 at rest, 14 on hover and 20 while pressed; pressed is checked first, so it
    // wins when both hold.
    look.fill = QColor(255, 255, 255, isPressed() ? 20 : isHovered() ? 14 : 8);
    look.border = QColor::fromRgba(ViewStyle::kPurple);
    look.border.setAlphaF(0.5);
    look.iconColour = QColor::fromRgba(ViewStyle::kPurple);
    look.labelColour = Qt::white;
    // The accessible name set in the constructor doubles as the visible label, so the text is
    // localized in one place.
    paintAddCell(painter, QRectF(rect()), look, accessibleName());
}

}  // namespace vlm::app
