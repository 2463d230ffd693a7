#include "views/screens/live/parts/multiview/add_source_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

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
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(ViewStyle::kPurple);
    fill.setAlphaF(isPressed() ? 0.22 : isHovered() ? 0.16 : 0.1);
    QColor border = QColor::fromRgba(ViewStyle::kPurple);
    border.setAlphaF(0.55);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF icon(width() / 2.0 - 12, height() / 2.0 - 26, 24, 24);
    GlyphIcon::paint(painter, GlyphIcon::Kind::plusCircle, QColor(0xB8, 0xB0, 0xFF), icon);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xD9, 0xD4, 0xFF));
    painter.drawText(QRectF(0, icon.bottom() + 4, width(), height() - icon.bottom() - 4), Qt::AlignHCenter | Qt::AlignTop,
                     accessibleName());
}

}  // namespace vlm::app
