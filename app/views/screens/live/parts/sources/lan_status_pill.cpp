/*
 * Paints a small pill whose colour, icon strike, tooltip and accessible name all follow one
 * running flag. setRunning acts only on an actual change, then updates the texts and schedules a
 * repaint.
 */
#include "views/screens/live/parts/sources/lan_status_pill.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

namespace vlm::app {

LanStatusPill::LanStatusPill(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lanStatusPill"));
    // Starting the flag at true lets setRunning(false) below pass its change check, so the off
    // tooltip and accessible name are set from the start.
    _isRunning = true;
    setRunning(false);
}

void LanStatusPill::setRunning(bool running)
{
    if (_isRunning == running)
        return;
    _isRunning = running;
    setToolTip(running ? AppLocalizations::copy(QStringLiteral("LAN on"), QStringLiteral("LAN พร้อม"))
                       : AppLocalizations::copy(QStringLiteral("LAN off"), QStringLiteral("LAN ปิด")));
    setAccessibleName(toolTip());
    update();
}

QSize LanStatusPill::sizeHint() const
{
    return {58, 24};
}

void LanStatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(_isRunning ? ViewStyle::kGreen : ViewStyle::kGrey);
    QColor fill = colour;
    // The fill is the state colour at 14% opacity; the icon and text use it at full strength.
    fill.setAlphaF(0.14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height gives fully round ends: 12 at the hinted 24-pixel height.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QRectF icon(8, height() / 2.0 - 7, 14, 14);
    GlyphIcon::paint(painter, GlyphIcon::Kind::sensors, colour, icon);
    // When off, a diagonal line from top-left to bottom-right crosses out the icon.
    if (!_isRunning) {
        painter.setPen(QPen(colour, 1.6));
        painter.drawLine(icon.topLeft(), icon.bottomRight());
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    // The text starts 4 pixels right of the icon, at x 26, and stops 8 pixels from the right edge.
    painter.drawText(QRectF(icon.right() + 4, 0, width() - icon.right() - 8, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("LAN"));
}

}  // namespace vlm::app
