#include "views/screens/live/parts/scenes/add_scene_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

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
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = QColor::fromRgba(ViewStyle::kPurple);
    border.setAlphaF(0.5);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(QColor(255, 255, 255, isPressed() ? 20 : isHovered() ? 14 : 8));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF icon(width() / 2.0 - 12, height() / 2.0 - 24, 24, 24);
    GlyphIcon::paint(painter, GlyphIcon::Kind::plus, QColor::fromRgba(ViewStyle::kPurple), icon);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, icon.bottom() + 4, width(), 20), Qt::AlignHCenter | Qt::AlignTop, accessibleName());
}

}  // namespace vlm::app
