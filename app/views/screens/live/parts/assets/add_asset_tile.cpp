#include "views/screens/live/parts/assets/add_asset_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

namespace vlm::app {

AddAssetTile::AddAssetTile(std::function<void()> onAdd, QWidget* parent) : PressableSurface(std::move(onAdd), parent)
{
    setObjectName(QStringLiteral("assetAddTile"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(AppLocalizations::copy(QStringLiteral("Add"), QStringLiteral("เพิ่ม")));
}

void AddAssetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(ViewStyle::kPurple);
    QColor fill = accent;
    fill.setAlphaF(isPressed() ? 0.2 : 0.1);
    QColor border = accent;
    border.setAlphaF(0.5);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QRectF icon(width() / 2.0 - 13, height() / 2.0 - 24, 26, 26);
    GlyphIcon::paint(painter, GlyphIcon::Kind::plus, QColor(0xB8, 0xB0, 0xFF), icon);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xB8, 0xB0, 0xFF));
    painter.drawText(QRectF(0, icon.bottom() + 4, width(), 18), Qt::AlignHCenter | Qt::AlignTop, accessibleName());
}

}  // namespace vlm::app
