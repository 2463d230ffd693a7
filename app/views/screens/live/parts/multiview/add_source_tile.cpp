/*
 * Draws the "Connect camera" cell as a purple add cell. Pressing it runs the connect action given
 * to PressableSurface. The accessible name is also the painted label, and it includes a line
 * break.
 */
#include "views/screens/live/parts/multiview/add_source_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/sources/add_cell_painter.h"

#include <QPainter>

namespace vlm::app {

AddSourceTile::AddSourceTile(std::function<void()> onConnect, QWidget* parent)
    : PressableSurface(std::move(onConnect), parent)
{
    setObjectName(QStringLiteral("multiviewAddSource"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(AppLocalizations::copy(QStringLiteral("Connect\ncamera"), QStringLiteral("เชื่อมต่อ\nกล้อง")));
}

void AddSourceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AddCellLook look;
    look.fill = QColor::fromRgba(ViewStyle::kPurple);
    // The fill gets stronger from rest (0.1) to hover (0.16) to press (0.22). Pressed is checked
    // first, so it wins while the pointer also hovers.
    look.fill.setAlphaF(isPressed() ? 0.22 : isHovered() ? 0.16 : 0.1);
    look.border = QColor::fromRgba(ViewStyle::kPurple);
    look.border.setAlphaF(0.55);
    look.icon = GlyphIcon::Kind::plusCircle;
    look.iconColour = QColor(0xB8, 0xB0, 0xFF);
    look.labelColour = QColor(0xD9, 0xD4, 0xFF);
    paintAddCell(painter, QRectF(rect()), look, accessibleName());
}

}  // namespace vlm::app
