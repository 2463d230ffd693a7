/*
 * Builds and draws the clock or countdown pill in the top-right corner. faceAt turns the FX clock
 * mode and the render time into the text and an urgency flag. pillBox sizes the pill from that
 * text with fixed-advance digits, so the pill keeps one width while counting. paint renders the
 * pill, which _paintPill fills, once per distinct face into a cached sprite and blits that sprite
 * on every frame.
 */
#include "program_clock_overlay.h"

#include "graphics_text.h"
#include "sprite_cache.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vlm::app {

namespace {

// These are the distance from the canvas's top and right edges, then the icon size, the
// icon-to-text gap and the pill's inner padding.
constexpr double kEdge = 8;
constexpr double kIcon = 13;
constexpr double kGap = 4;
constexpr double kPadX = 8;
constexpr double kPadY = 4;

QFont pillFont()
{
    return GraphicsText::face(AppTheme::textStyle(TextRole::labelSmall).pixelSize, QFont::ExtraBold);
}

QString twoDigits(std::int64_t value)
{
    // Pads to at least two digits but never cuts, so 100 hours shows as 100.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString fmtDuration(std::int64_t milliseconds)
{
    // Negative times count as zero, and milliseconds are dropped rather than rounded. 59,999 ms
    // shows as 00:59, and 3,725,400 ms is 3725 s, shown as 01:02:05.
    const std::int64_t seconds = std::max<std::int64_t>(0, milliseconds) / 1000;
    const QString minutesAndSeconds = twoDigits(seconds / 60 % 60) + u':' + twoDigits(seconds % 60);
    if (seconds < 3600)
        return minutesAndSeconds;
    return twoDigits(seconds / 3600) + u':' + minutesAndSeconds;
}

ProgramClockOverlay::Face ProgramClockOverlay::faceAt(const ProgramFx& fx, std::int64_t timeMs)
{
    switch (fx.clockMode) {
    case ProgramClockMode::none:
        return {};
    case ProgramClockMode::clock:
        // `timeMs` is read as milliseconds since the epoch and shown in local time.
        return {QDateTime::fromMSecsSinceEpoch(timeMs).toLocalTime().toString(QStringLiteral("HH:mm:ss")), false};
    case ProgramClockMode::countdown: {
        const std::int64_t left = std::max<std::int64_t>(0, fx.countdownEndMs - timeMs);
        // Urgent from 10,999 ms left (shown 00:10) down to 1 ms (shown 00:00); not urgent at
        // 11,000 ms or at exactly zero.
        return {fmtDuration(left), left >= 1 && left / 1000 < 11};
    }
    }
    return {};
}

QRectF ProgramClockOverlay::pillBox(const Face& face, QSizeF canvas)
{
    const QFont font = pillFont();
    // Padding, icon, gap, text, padding. The text width uses the fixed digit advance, so the pill
    // keeps its width as the digits change.
    const double width = kPadX + kIcon + kGap + GraphicsText::tabularWidth(font, face.text) + kPadX;
    // The content height is the taller of the 13-pixel icon and the font's height.
    const double height = kPadY + std::max(kIcon, GraphicsText::height(font)) + kPadY;
    return QRectF(canvas.width() - kEdge - width, kEdge, width, height);
}

void ProgramClockOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const ProgramFx& fx = snapshot.state.programFx;
    const Face face = faceAt(fx, timeMs);
    if (face.text.isEmpty())
        return;
    const QRectF pill = pillBox(face, canvas);
    // The face changes once a second: drawn once, blitted on every frame between.
    const QString key = SpriteCache::keyOf({QStringLiteral("clock"), face.text, QString::number(face.isUrgent),
                                            QString::number(static_cast<int>(fx.clockMode))});
    // The sprite is drawn at the pill's own origin and placed by the blit. The mode is part of the
    // key because the mode picks the icon.
    const QImage sprite = SpriteCache::fetch(key, pill.size(), deviceScaleOf(painter), [&](QPainter& target) {
        _paintPill(target, face, fx.clockMode, QRectF(QPointF(0, 0), pill.size()));
    });
    SpriteCache::blit(painter, pill.topLeft(), sprite);
}

void ProgramClockOverlay::_paintPill(QPainter& painter, const Face& face, ProgramClockMode mode, const QRectF& pill)
{
    const QFont font = pillFont();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(pill, 6, 6);
    painter.fillPath(shape, face.isUrgent ? QColor::fromRgbF(1.0f, 0x47 / 255.0f, 0x57 / 255.0f, 0.88f)
                                          : QColor::fromRgbF(0, 0, 0, 0.72f));
    // The icon and the text are both centred on the pill's vertical middle.
    const double middle = pill.center().y();
    const GlyphIcon::Kind icon = mode == ProgramClockMode::clock ? GlyphIcon::Kind::solidClock : GlyphIcon::Kind::solidHourglass;
    GlyphIcon::paint(painter, icon, Qt::white, QRectF(pill.left() + kPadX, middle - kIcon / 2, kIcon, kIcon));
    GraphicsText::drawTabular(painter,
                              QPointF(pill.left() + kPadX + kIcon + kGap, middle - GraphicsText::height(font) / 2),
                              face.text, font, Qt::white);
    painter.restore();
}

}  // namespace vlm::app
