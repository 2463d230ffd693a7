/*
 * Draws the "CAM n" badge as a pill: a translucent white rounded background, a desktop or
 * camcorder glyph on the left and the label beside it. setSlot builds the text from the zero-based
 * index, so index 0 reads CAM 1, and then resizes the badge to its new sizeHint.
 */
#include "views/screens/live/parts/quick_switch/slot_index_chip.h"

#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

namespace vlm::app {

SlotIndexChip::SlotIndexChip(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont chipFont = font();
    chipFont.setPixelSize(10);
    chipFont.setWeight(QFont::ExtraBold);
    setFont(chipFont);
}

void SlotIndexChip::setSlot(int index, bool isLocal)
{
    _text = AppLocalizations::copy(QStringLiteral("CAM %1"), QStringLiteral("กล้อง %1")).arg(index + 1);
    _isLocal = isLocal;
    setAccessibleName(_text);
    adjustSize();
    update();
}

QSize SlotIndexChip::sizeHint() const
{
    // The width is the text advance plus 26 px, which leaves room for the 12 px icon starting at x
    // 6 and the text starting at x 20; the height is fixed at 20 px.
    return {fontMetrics().horizontalAdvance(_text) + 12 + 14, 20};
}

void SlotIndexChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    // A radius of half the height gives fully round ends.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QColor grey(0x6B, 0x6F, 0x84);
    GlyphIcon::paint(painter, _isLocal ? GlyphIcon::Kind::desktop : GlyphIcon::Kind::videocam, grey,
                     QRectF(6, height() / 2.0 - 6, 12, 12));
    painter.setPen(QColor(0x2D, 0x34, 0x36));
    painter.drawText(QRectF(20, 0, width() - 24, height()), Qt::AlignVCenter | Qt::AlignLeft, _text);
}

}  // namespace vlm::app
