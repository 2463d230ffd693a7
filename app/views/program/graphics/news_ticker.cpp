/*
 * Draws the scrolling text ticker along the bottom of the program picture. barOf decides whether
 * the ticker shows and where. paint measures the trimmed text and places it from the time since
 * the snapshot's ticker start, using the lap length from durationFor. It then blits a cached white
 * rendering of the text, clipped to the bar.
 */
#include "news_ticker.h"

#include "graphics_text.h"
#include "sprite_cache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

QFont tickerFont()
{
    return GraphicsText::face(13, QFont::DemiBold);
}

}  // namespace

std::int64_t NewsTicker::durationFor(const QString& text)
{
    // Counts UTF-16 units of the trimmed text: 100 units give 16 s, 20 units are clamped up to 6
    // s, and 300 units are clamped down to 40 s.
    const double seconds = std::clamp(text.trimmed().size() * 0.16, 6.0, 40.0);
    return std::llround(seconds * 1000);
}

double NewsTicker::textLeftAt(double barWidth, double textWidth, std::int64_t lapMs, std::int64_t elapsedMs)
{
    // A negative elapsed time counts as the start of the lap, and a zero or negative lap leaves
    // the text parked at its starting place.
    const std::int64_t phase = lapMs > 0 ? std::max<std::int64_t>(0, elapsedMs) % lapMs : 0;
    const double value = lapMs > 0 ? static_cast<double>(phase) / lapMs : 0;
    // At phase 0 the text's left edge is at the bar's right edge, just out of view. At the end of
    // the lap it is at minus the text width, just out of view on the left. For example, a bar 1000
    // wide, text 500 wide, a 10000 ms lap and 5000 ms elapsed give 1000 - 0.5 × 1500 = 250.
    return barWidth - value * (textWidth + barWidth);
}

double NewsTicker::textWidthOf(const QString& text)
{
    return GraphicsText::width(tickerFont(), text.trimmed());
}

std::optional<QRectF> NewsTicker::barOf(const ProgramFx& fx, QSizeF canvas)
{
    // paint relies on this to skip drawing when the ticker is off or its text is blank.
    if (!fx.tickerEnabled || QString::fromStdString(fx.tickerText).trimmed().isEmpty())
        return std::nullopt;
    return QRectF(0, canvas.height() - kBarHeight, canvas.width(), kBarHeight);
}

void NewsTicker::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const ProgramFx& fx = snapshot.state.programFx;
    const std::optional<QRectF> shown = barOf(fx, canvas);
    if (!shown)
        return;
    const QRectF bar = *shown;
    const QString text = QString::fromStdString(fx.tickerText).trimmed();
    const QFont font = tickerFont();
    const double textWidth = GraphicsText::width(font, text);
    const double textHeight = GraphicsText::height(font);
    const double left = textLeftAt(bar.width(), textWidth, durationFor(text), timeMs - snapshot.animation.tickerStartMs);
    // The text is rendered once per distinct string and reused on every frame; only its position
    // changes.
    const QImage sprite = SpriteCache::fetch(SpriteCache::keyOf({QStringLiteral("ticker"), text}), QSizeF(textWidth, textHeight),
                                             deviceScaleOf(painter), [&](QPainter& sprite) {
                                                 GraphicsText::draw(sprite, QPointF(0, 0), text, font, Qt::white);
                                             });
    painter.save();
    painter.fillRect(bar, QColor::fromRgbF(0, 0, 0, 0.66f));
    // The clip hides the parts of the text that are still to the right of the bar or already past
    // its left edge.
    painter.setClipRect(bar);
    // The text is centred vertically in the 26-high bar.
    SpriteCache::blit(painter, QPointF(bar.left() + left, bar.top() + (kBarHeight - textHeight) / 2), sprite);
    painter.restore();
}

}  // namespace vlm::app
