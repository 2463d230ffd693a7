/*
 * Paints the badge entirely in paintEvent: a translucent dark rounded box, then a centred column
 * of icon, bold title, optional node name and optional status chip. The column's height is summed
 * from font metrics first so the block can be centred vertically. setLook repaints only when the
 * look actually changes.
 */
#include "views/screens/camera/output/stream_badge.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace vlm::app {

namespace {

constexpr qreal kBadgeRadius = 8;
constexpr int kBadgeIconSize = 28;
constexpr int kBadgeGap = 6;

}  // namespace

StreamBadge::StreamBadge(Look look, QWidget* parent) : QWidget(parent), _look(std::move(look)) {}

void StreamBadge::setLook(Look look)
{
    if (look == _look)
        return;
    _look = std::move(look);
    update();
}

void StreamBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kBadgeRadius, kBadgeRadius);
    QColor tint = QColor::fromRgba(CameraPalette::kDark);
    // The dark colour at 12% opacity.
    tint.setAlphaF(0.12);
    painter.fillPath(box, tint);

    QFont titleFont = font();
    titleFont.setBold(true);
    QFont smallFont = font();
    smallFont.setPointSizeF(font().pointSizeF() * 0.85);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics smallMetrics(smallFont);
    // 8 px inset on each side; clamped at zero for very narrow widgets.
    const int textWidth = std::max(0, width() - 16);
    const bool hasNode = !_look.nodeName.isEmpty();
    const bool hasChip = !_look.statusLabel.isEmpty();
    const int chipHeight = smallMetrics.height() + 6;
    // With a 17 px title and 14 px small line: 28 + 6 + 17 = 51, plus 16 for a node name, plus 6 +
    // 20 for a chip, 93 in all; a 200 px tall badge then starts at y 53.
    int total = kBadgeIconSize + kBadgeGap + titleMetrics.height();
    if (hasNode)
        total += 2 + smallMetrics.height();
    if (hasChip)
        total += kBadgeGap + chipHeight;
    int y = (height() - total) / 2;

    GlyphIcon::paint(painter, GlyphIcon::Kind::videocam, QColor::fromRgba(CameraPalette::kMuted),
                     QRectF((width() - kBadgeIconSize) / 2.0, y, kBadgeIconSize, kBadgeIconSize));
    y += kBadgeIconSize + kBadgeGap;
    painter.setFont(titleFont);
    painter.setPen(QColor::fromRgba(CameraPalette::kDark));
    painter.drawText(QRect(8, y, textWidth, titleMetrics.height()), Qt::AlignCenter,
                     titleMetrics.elidedText(_look.title, Qt::ElideRight, textWidth));
    y += titleMetrics.height();
    painter.setFont(smallFont);
    if (hasNode) {
        y += 2;
        painter.setPen(QColor::fromRgba(CameraPalette::kMuted));
        painter.drawText(QRect(8, y, textWidth, smallMetrics.height()), Qt::AlignCenter,
                         smallMetrics.elidedText(_look.nodeName, Qt::ElideRight, textWidth));
        y += smallMetrics.height();
    }
    if (hasChip) {
        y += kBadgeGap;
        // The label is elided 16 px shorter than the text width so the chip, with 8 px padding
        // each side, still fits the inset.
        const QString label = smallMetrics.elidedText(_look.statusLabel, Qt::ElideRight, std::max(0, textWidth - 16));
        const int chipWidth = smallMetrics.horizontalAdvance(label) + 16;
        const QRectF chip((width() - chipWidth) / 2.0, y, chipWidth, chipHeight);
        QColor fill = _look.accent;
        // The chip fill is the accent at 14% opacity and its text is drawn in the full accent.
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(chip, chipHeight / 2.0, chipHeight / 2.0);
        painter.setPen(_look.accent);
        painter.drawText(chip, Qt::AlignCenter, label);
    }
}

}  // namespace vlm::app
