/*
 * Paints the full-frame standby card when the FX state enables it: a dark fill over the canvas,
 * then a centred column with the headline above an optional countdown. The column is measured at
 * natural size and shrunk, never enlarged, to fit inside a 16-unit margin. It is then rendered
 * into a SpriteCache sprite whose key holds the texts and the fit, so it is redrawn only when the
 * countdown text or the fit changes. remaining supplies the countdown text from the end time and
 * the frame time.
 */
#include "standby_overlay.h"

#include "graphics_text.h"
#include "sprite_cache.h"
#include "views/program/render/band_fill.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr double kInnerMargin = 16;
constexpr double kCountdownGap = 12;

}  // namespace

QString StandbyOverlay::remaining(std::int64_t endMs, std::int64_t nowMs)
{
    // An end time below 1 means no countdown, and the empty text hides its row.
    if (endMs < 1)
        return {};
    // Rounding up shows 1,500 ms left as "00:02". A past end time gives a negative value, which
    // the clamp turns into "00:00".
    const double left = std::ceil(static_cast<double>(endMs - nowMs) / 1000.0);
    // The upper clamp keeps the text bounded: 359999 seconds print as "5999:59".
    const auto seconds = static_cast<std::int64_t>(std::clamp(left, 0.0, 359999.0));
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString StandbyOverlay::headline(bool thai)
{
    return thai ? QStringLiteral("กำลังจะเริ่ม") : QStringLiteral("Starting soon");
}

void StandbyOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const ProgramFx& fx = snapshot.state.programFx;
    if (!fx.standbyEnabled)
        return;
    fillInBands(painter, QRectF(QPointF(0, 0), canvas), QColor::fromRgba(0xF20A0E1A));
    const QString title = headline(snapshot.thai);
    const QString countdown = remaining(fx.standbyCountdownEndMs, timeMs);
    const QFont titleFont = GraphicsText::face(26, QFont::Bold, 1);
    const QFont countdownFont = GraphicsText::face(72, QFont::ExtraBold);
    const double titleWidth = GraphicsText::width(titleFont, title);
    // With no countdown, only the title decides the column width.
    const double countdownWidth = countdown.isEmpty() ? 0 : GraphicsText::tabularWidth(countdownFont, countdown);
    const double columnWidth = std::max(titleWidth, countdownWidth);
    const double countdownTop = GraphicsText::height(titleFont) + kCountdownGap;
    const double columnHeight =
        countdown.isEmpty() ? GraphicsText::height(titleFont) : countdownTop + GraphicsText::height(countdownFont);
    const QRectF room(kInnerMargin, kInnerMargin, canvas.width() - 2 * kInnerMargin, canvas.height() - 2 * kInnerMargin);
    // With a room 368 wide and a column 460 wide, fit is 0.8. The 1.0 cap means a roomy canvas
    // keeps natural size.
    const double fit = std::min({1.0, room.width() / columnWidth, room.height() / columnHeight});
    const QSizeF size(columnWidth * fit, columnHeight * fit);
    // Large glyphs are filled as outlines on every draw; the column changes once a second.
    const QString key = SpriteCache::keyOf(
        {QStringLiteral("standby"), title, countdown, QString::number(fit)});
    const QImage column = SpriteCache::fetch(key, size, deviceScaleOf(painter), [&](QPainter& sprite) {
        // The sprite painter is already in logical units, so scaling by the fit lets the
        // natural-size layout below fill `size`.
        sprite.scale(fit, fit);
        GraphicsText::draw(sprite, QPointF((columnWidth - titleWidth) / 2, 0), title, titleFont, Qt::white);
        if (!countdown.isEmpty())
            GraphicsText::drawTabular(sprite, QPointF((columnWidth - countdownWidth) / 2, countdownTop), countdown,
                                      countdownFont, Qt::white);
    });
    // The column is centred in the margin box, which centres it on the canvas.
    SpriteCache::blit(painter, room.center() - QPointF(size.width() / 2, size.height() / 2), column);
}

}  // namespace vlm::app
