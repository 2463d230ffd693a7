/*
 * Paints a short-video style overlay when the FX state enables it. A gradient shade darkens the
 * lower half, and the handle, a caption of up to three lines and the sound label sit over it.
 * Optionally a right-hand action rail follows: an avatar, four fixed icon-and-count entries and a
 * spinning disc. The shade with its text, and the rail without its disc, are each rendered once
 * into SpriteCache sprites and blitted. Only the disc is drawn every frame, rotated by the frame
 * time. _railLayout finds one fit factor and corner origin, which paint, the rail sprite and the
 * disc position all share.
 */
#include "tiktok_overlay.h"

#include "graphics_text.h"
#include "sprite_cache.h"
#include "views/widgets/glyph_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vlm::app {

namespace {

// In the avatar box, the 22-radius circle is centred 34 down and the 10-radius badge 46 down, so
// the badge ends at the box's 56-unit bottom.
constexpr double kAvatarBoxWidth = 46;
constexpr double kAvatarBoxHeight = 56;
constexpr double kAvatarGap = 14;
constexpr double kRailIcon = 32;
constexpr double kRailLabelGap = 3;
constexpr double kRailItemGap = 14;
constexpr double kDiscGap = 10;
constexpr double kDisc = 40;
constexpr double kRailRight = 8;
constexpr double kRailBottom = 14;

struct RailEntry {
    GlyphIcon::Kind icon;
    QRgb colour;
    const char16_t* label;
};

// The counts and labels are fixed texts; nothing in the FX state changes them.
constexpr std::array<RailEntry, 4> kRailEntries = {{
    {GlyphIcon::Kind::solidHeart, 0xFFFF2D55, u"12.4K"},
    {GlyphIcon::Kind::solidComment, 0xFFFFFFFF, u"842"},
    {GlyphIcon::Kind::solidBookmark, 0xFFFFFFFF, u"1.2K"},
    {GlyphIcon::Kind::solidShare, 0xFFFFFFFF, u"Share"},
}};

QFont railLabelFont()
{
    return GraphicsText::face(11, QFont::Bold);
}

// The vertical step of one rail entry, including the gap beneath it; the rail height and _railItem
// both use it.
double railItemHeight()
{
    return kRailIcon + kRailLabelGap + GraphicsText::height(railLabelFont()) + kRailItemGap;
}

// Up to `maxLines` lines wrapped at `width`, the last one cut with an ellipsis when more is left.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Stops at `maxLines` or when the layout has no text left for another line.
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line width decides where QTextLayout breaks, so it must be set before the line's
        // range is read.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
        // On the last allowed line, when text remains past it, the rest from that line's start is
        // elided to fit. The ellipsis then marks the cut.
        if (lines.size() == maxLines && line.textStart() + line.textLength() < text.size())
            lines.last() = GraphicsText::elided(font, text.mid(line.textStart()), width);
    }
    layout.endLayout();
    // Trimming drops the spaces left at wrap points.
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

}  // namespace

QString TikTokOverlay::handleLine(const QString& handle)
{
    const QString trimmed = handle.trimmed();
    // A blank handle stays empty so its row is skipped, and "@abc" is not prefixed twice; "abc"
    // becomes "@abc".
    if (trimmed.isEmpty() || trimmed.startsWith(u'@'))
        return trimmed;
    return QStringLiteral("@") + trimmed;
}

QString TikTokOverlay::soundLine(const QString& soundLabel)
{
    const QString trimmed = soundLabel.trimmed();
    // A blank label falls back to a fixed text, so the sound row always has something to show.
    return trimmed.isEmpty() ? QStringLiteral("original sound") : trimmed;
}

TikTokOverlay::Rail TikTokOverlay::_railLayout(QSizeF canvas)
{
    // The rail is as wide as the widest of the avatar box, the disc and the rail labels.
    double width = std::max(kAvatarBoxWidth, kDisc);
    for (const RailEntry& entry : kRailEntries)
        width = std::max(width, GraphicsText::width(railLabelFont(), QString::fromUtf16(entry.label)));
    // The factor 4 matches the four rail entries that _paintRail draws.
    const double height = kAvatarBoxHeight + kAvatarGap + 4 * railItemHeight() + kDiscGap + kDisc;
    // The minimum of 1 keeps the ratios below positive on a canvas smaller than the insets.
    const double roomWidth = std::max(1.0, canvas.width() - kRailRight);
    const double roomHeight = std::max(1.0, canvas.height() - kRailBottom);
    // Like the standby card, the rail only shrinks: fit never exceeds 1.
    const double fit = std::min({1.0, roomWidth / width, roomHeight / height});
    // The origin is placed after scaling, so the shrunk rail keeps the same right and bottom
    // insets.
    const QPointF origin(canvas.width() - kRailRight - width * fit, canvas.height() - kRailBottom - height * fit);
    return {fit, origin, width, height};
}

void TikTokOverlay::_textColumn(QPainter& painter, const ProgramFx& fx, QSizeF canvas)
{
    const double left = 12;
    // The text column starts 12 from the left and leaves 76 units free on the right.
    const double width = std::max(1.0, canvas.width() - left - 76);
    const QFont handleFont = GraphicsText::face(16, QFont::ExtraBold);
    const QFont captionFont = GraphicsText::face(14, QFont::Medium);
    const QFont soundFont = GraphicsText::face(13, QFont::DemiBold);
    const QString handle = handleLine(QString::fromStdString(fx.tiktokHandle));
    const QStringList caption = wrapped(QString::fromStdString(fx.tiktokCaption).trimmed(), captionFont, width, 3);
    const double captionLine = captionFont.pixelSize() * 1.25;
    const double soundHeight = std::max(15.0, GraphicsText::height(soundFont));
    // The height is summed first so the column can be placed with its bottom 12 above the canvas
    // edge.
    double height = 6 + soundHeight;
    if (!handle.isEmpty())
        height += GraphicsText::height(handleFont);
    if (!caption.isEmpty())
        height += 4 + caption.size() * captionLine;
    double y = canvas.height() - 12 - height;
    const SoftShadow& shadow = GraphicsText::socialShadow();
    if (!handle.isEmpty()) {
        GraphicsText::draw(painter, QPointF(left, y), GraphicsText::elided(handleFont, handle, width), handleFont,
                           Qt::white, &shadow);
        y += GraphicsText::height(handleFont);
    }
    if (!caption.isEmpty()) {
        y += 4;
        for (const QString& line : caption) {
            // Each caption line is centred vertically within its 1.25-times-pixel-size pitch.
            GraphicsText::draw(painter, QPointF(left, y + (captionLine - GraphicsText::height(captionFont)) / 2), line,
                               captionFont, Qt::white, &shadow);
            y += captionLine;
        }
    }
    y += 6;
    // A 15-unit note icon is centred on the sound row, and the label starts 20 units to its right.
    const QRectF note(left, y + (soundHeight - 15) / 2, 15, 15);
    GraphicsText::withShadow(painter, note, shadow,
                             [&](QPainter& target) { GlyphIcon::paint(target, GlyphIcon::Kind::solidNote, Qt::white, note); });
    // The label's width is reduced by the same 20-unit indent.
    const QString sound = GraphicsText::elided(soundFont, soundLine(QString::fromStdString(fx.tiktokSoundLabel)),
                                               std::max(1.0, width - 20));
    GraphicsText::draw(painter, QPointF(left + 20, y + (soundHeight - GraphicsText::height(soundFont)) / 2), sound,
                       soundFont, Qt::white, &shadow);
}

void TikTokOverlay::_avatar(QPainter& painter, QPointF topLeft)
{
    const QPointF centre = topLeft + QPointF(kAvatarBoxWidth / 2, kAvatarBoxHeight - 22);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.setBrush(QColor::fromRgba(0xFF2A2A2A));
    // The radius is reduced by half the 1.6 pen width so the stroke stays inside the 22-unit
    // circle.
    painter.drawEllipse(centre, 22 - 0.8, 22 - 0.8);
    GlyphIcon::paint(painter, GlyphIcon::Kind::solidPerson, Qt::white, QRectF(centre - QPointF(13, 13), QSizeF(26, 26)));
    const QPointF plusCentre(centre.x(), topLeft.y() + kAvatarBoxHeight - 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFFF2D55));
    painter.drawEllipse(plusCentre, 10, 10);
    GlyphIcon::paint(painter, GlyphIcon::Kind::solidPlus, Qt::white, QRectF(plusCentre - QPointF(7.5, 7.5), QSizeF(15, 15)));
}

double TikTokOverlay::_railItem(QPainter& painter, QPointF topCentre, int item)
{
    // `item` must lie in 0 to 3 to index the fixed entries.
    const RailEntry& entry = kRailEntries[static_cast<std::size_t>(item)];
    const SoftShadow& shadow = GraphicsText::socialShadow();
    const QRectF icon(topCentre.x() - kRailIcon / 2, topCentre.y(), kRailIcon, kRailIcon);
    GraphicsText::withShadow(painter, icon, shadow, [&](QPainter& target) {
        GlyphIcon::paint(target, entry.icon, QColor::fromRgba(entry.colour), icon);
    });
    const QFont font = railLabelFont();
    const QString label = QString::fromUtf16(entry.label);
    GraphicsText::draw(painter,
                       QPointF(topCentre.x() - GraphicsText::width(font, label) / 2, icon.bottom() + kRailLabelGap),
                       label, font, Qt::white, &shadow);
    // Every entry uses the same step, whatever its label.
    return railItemHeight();
}

void TikTokOverlay::_spinningDisc(QPainter& painter, QPointF centre, double turn)
{
    const double scale = deviceScaleOf(painter);
    // fetch appends the scale to this fixed key, so one unrotated disc exists per device scale and
    // is rotated on every draw.
    const QImage disc = SpriteCache::fetch(QStringLiteral("disc"), QSizeF(kDisc, kDisc), scale, [](QPainter& sprite) {
        const QPointF middle(kDisc / 2, kDisc / 2);
        QRadialGradient fill(middle, kDisc / 2);
        fill.setColorAt(0.35, QColor::fromRgba(0xFF555555));
        fill.setColorAt(1.0, QColor::fromRgba(0xFF111111));
        sprite.setPen(QPen(Qt::black, 2));
        sprite.setBrush(fill);
        sprite.drawEllipse(middle, kDisc / 2 - 1, kDisc / 2 - 1);
        GlyphIcon::paint(sprite, GlyphIcon::Kind::solidNote, Qt::white, QRectF(middle - QPointF(8, 8), QSizeF(16, 16)));
    });
    painter.save();
    // The disc is rotated, so it cannot be copied pixel for pixel; smooth sampling softens its
    // edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    // `turn` is the fraction of a full turn, from 0 up to 1.
    painter.rotate(turn * 360.0);
    painter.drawImage(QRectF(-kDisc / 2, -kDisc / 2, kDisc, kDisc), disc);
    painter.restore();
}

void TikTokOverlay::_paintShade(QPainter& painter, const ProgramFx& fx, QSizeF canvas)
{
    // The gradient runs from transparent at mid-height to dark at the bottom edge.
    QLinearGradient shade(0, canvas.height() / 2, 0, canvas.height());
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, QColor::fromRgba(0x99000000));
    painter.fillRect(QRectF(0, canvas.height() / 2, canvas.width(), canvas.height() / 2), shade);
    _textColumn(painter, fx, canvas);
}

void TikTokOverlay::_paintRail(QPainter& painter, const Rail& rail)
{
    // Scaling first lets the avatar and entries be placed in unscaled layout units.
    painter.scale(rail.fit, rail.fit);
    const double middle = rail.width / 2;
    _avatar(painter, QPointF(middle - kAvatarBoxWidth / 2, 0));
    double y = kAvatarBoxHeight + kAvatarGap;
    for (int item = 0; item < static_cast<int>(kRailEntries.size()); ++item)
        y += _railItem(painter, QPointF(middle, y), item);
}

void TikTokOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const ProgramFx& fx = snapshot.state.programFx;
    if (!fx.tiktokEnabled)
        return;
    // Only the lower half and the rail hold anything: blitting the whole frame would cost
    // more than everything else drawn over the program.
    const qreal scale = deviceScaleOf(painter);
    const double half = canvas.height() / 2;
    // The key covers the three texts and the canvas size, which together decide everything the
    // shade sprite shows.
    const QString key = SpriteCache::keyOf(
        {QStringLiteral("social"), QString::fromStdString(fx.tiktokHandle), QString::fromStdString(fx.tiktokCaption),
         QString::fromStdString(fx.tiktokSoundLabel), QString::number(canvas.width()), QString::number(canvas.height())});
    const QImage shade = SpriteCache::fetch(key, QSizeF(canvas.width(), half), scale, [&](QPainter& sprite) {
        // The sprite covers only the lower half. The shift lets _paintShade use canvas
        // coordinates: on a 720-high canvas, y 700 lands at 340 in the sprite.
        sprite.translate(0, -half);
        _paintShade(sprite, fx, canvas);
    });
    SpriteCache::blit(painter, QPointF(0, half), shade);
    if (!fx.tiktokActionRail)
        return;
    const Rail rail = _railLayout(canvas);
    const QString railKey = SpriteCache::keyOf({QStringLiteral("socialRail"), QString::number(rail.fit)});
    // The rail sprite leaves out the disc (height minus kDisc) because the disc turns and is drawn
    // each frame.
    const QSizeF railSize(rail.width * rail.fit, (rail.height - kDisc) * rail.fit);
    // The 12-unit margin on every side makes room for drawing past the rail's box. The blit at the
    // origin minus 12 undoes the shift.
    const QImage railSprite = SpriteCache::fetch(railKey, railSize + QSizeF(24, 24), scale, [&](QPainter& sprite) {
        sprite.translate(12, 12);
        _paintRail(sprite, rail);
    });
    SpriteCache::blit(painter, rail.origin - QPointF(12, 12), railSprite);
    const double discTop = rail.height - kDisc;
    // The disc centre is found in layout units, then scaled by the fit from the rail origin, so it
    // matches the shrunk rail sprite.
    const QPointF centre = rail.origin + QPointF(rail.width / 2, discTop + kDisc / 2) * rail.fit;
    // The second modulo keeps the phase in 0 to kDiscTurnMs - 1 even for a negative time, for
    // example -1 gives kDiscTurnMs - 1.
    const std::int64_t phase = ((timeMs % kDiscTurnMs) + kDiscTurnMs) % kDiscTurnMs;
    painter.save();
    painter.translate(centre);
    // Scaling by the fit makes the disc shrink with the rest of the rail.
    painter.scale(rail.fit, rail.fit);
    _spinningDisc(painter, QPointF(0, 0), static_cast<double>(phase) / kDiscTurnMs);
    painter.restore();
}

}  // namespace vlm::app
