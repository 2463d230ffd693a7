/*
 * Measures and paints the small status pill: a tinted capsule holding a filled dot when recording,
 * or a ring otherwise, and then a bold label. paintStatusPill shortens the label with an ellipsis
 * to fit the width allowed and paints the pill into a sprite. The sprite is keyed by the label,
 * colour, recording flag and width, then blitted at its place. statusPillWidth and
 * statusPillHeight give the size of the full label with the same margins.
 */
#include "views/program/render/status_pill_painter.h"

#include "theme/app_theme.h"
#include "views/program/graphics/sprite_cache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kPillIcon = 14;
constexpr double kPillIconGap = 4;
constexpr double kPillSideMargin = 8;
constexpr double kPillEndMargin = 6;
constexpr int kPillLabelWeight = 900;
constexpr double kPillTintOpacity = 0.12;

void paintPill(QPainter& painter, const QRectF& pill, const QString& label, const QFont& font,
               const StatusPillLook& look)
{
    const double height = pill.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = look.color;
    // The tint scales the colour's own alpha, so an opaque accent gives a fill of about 12
    // percent.
    tint.setAlphaF(float(tint.alphaF() * kPillTintOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // A corner radius of half the height makes both ends full semicircles.
    painter.drawRoundedRect(pill, height / 2, height / 2);

    const QRectF icon(pill.left() + kPillSideMargin, pill.center().y() - kPillIcon / 2, kPillIcon, kPillIcon);
    if (look.isRecording) {
        painter.setBrush(look.color);
        painter.drawEllipse(icon.adjusted(2, 2, -2, -2));
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(look.color, 2));
        // The 2-unit pen is centred on the path, so an inset of 2.5 keeps the ring's outer edge
        // 1.5 units inside the icon square.
        painter.drawEllipse(icon.adjusted(2.5, 2.5, -2.5, -2.5));
    }
    painter.setFont(font);
    painter.setPen(look.color);
    const double labelWidth = pill.width() - 2 * kPillSideMargin - kPillIcon - kPillIconGap;
    painter.drawText(QRectF(icon.right() + kPillIconGap, pill.top(), labelWidth + 1, height),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
}

}  // namespace

double statusPillWidth(const StatusPillLook& look)
{
    const QFontMetricsF metrics(AppTheme::font(TextRole::labelSmall, kPillLabelWeight));
    // This is the full label's width; paintStatusPill may draw it narrower once the label is
    // shortened to fit.
    return 2 * kPillSideMargin + kPillIcon + kPillIconGap + metrics.horizontalAdvance(look.label);
}

double statusPillHeight()
{
    const QFontMetricsF metrics(AppTheme::font(TextRole::labelSmall, kPillLabelWeight));
    // The height is whichever is taller, the icon or the text, plus the end margins on both sides.
    // paintStatusPill uses the same formula, so the two always agree.
    return std::max(kPillIcon, metrics.height()) + 2 * kPillEndMargin;
}

void paintStatusPill(QPainter& painter, QPointF at, double maxWidth, const StatusPillLook& look)
{
    const QFont font = AppTheme::font(TextRole::labelSmall, kPillLabelWeight);
    const QFontMetricsF metrics(font);
    // The fixed parts take 2·8 + 14 + 4 = 34 units. With that much width or less, no label fits
    // and nothing is drawn.
    const double labelRoom = std::max(0.0, maxWidth - 2 * kPillSideMargin - kPillIcon - kPillIconGap);
    if (labelRoom <= 0)
        return;
    const QString label = metrics.elidedText(look.label, Qt::ElideRight, labelRoom);
    // The clamp keeps the pill within maxWidth even if the shortened text measures a little wider
    // than the room.
    const double labelWidth = std::min(labelRoom, metrics.horizontalAdvance(label));
    const double height = std::max(kPillIcon, metrics.height()) + 2 * kPillEndMargin;
    const QRectF pill(at, QSizeF(2 * kPillSideMargin + kPillIcon + kPillIconGap + labelWidth, height));

    // Anti-aliased shapes this tall are handed to Qt's thread pool on every frame; the pill
    // never changes while its source is on air.
    const QString key = SpriteCache::keyOf({QStringLiteral("statusPill"), label, QString::number(look.color.rgba()),
                                            QString::number(look.isRecording), QString::number(pill.width())});
    // The callback paints at the sprite's own origin; blit places the finished image at the pill's
    // corner. The painter's device scale goes to fetch along with the size.
    const QImage sprite = SpriteCache::fetch(key, pill.size(), deviceScaleOf(painter), [&](QPainter& target) {
        paintPill(target, QRectF(QPointF(0, 0), pill.size()), label, font, look);
    });
    SpriteCache::blit(painter, pill.topLeft(), sprite);
}

}  // namespace vlm::app
