/*
 * Animates emoji bursts as pure functions of time. runningAt keeps the bursts whose 2,200 ms
 * window holds timeMs and turns their elapsed time into progress. itemsFor derives each burst's
 * six glyph parameters from its number. glyphsOf turns progress into a box and an opacity per
 * glyph, and paint blits a cached sprite of the emoji for each visible glyph. No burst state is
 * kept between frames, so any frame follows from the snapshot and a time alone.
 */
#include "emoji_burst_overlay.h"

#include "sprite_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace vlm::app {

namespace {

// The glyph box is a little taller than the font size, as a line of text is.
constexpr double kLineHeight = 1.2;

double unitDraw(std::mt19937& generator)
{
    // The top 24 bits of a 32-bit draw are divided by 2^24, giving a value in [0, 1).
    return static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24);
}

QFont emojiFont(double size)
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return font;
}

}  // namespace

std::array<EmojiBurstOverlay::BurstItem, EmojiBurstOverlay::kItemsPerBurst> EmojiBurstOverlay::itemsFor(int id)
{
    std::mt19937 generator(static_cast<std::uint32_t>(id));
    std::array<BurstItem, kItemsPerBurst> items;
    for (BurstItem& item : items) {
        const double r1 = unitDraw(generator);
        const double r2 = unitDraw(generator);
        const double r3 = unitDraw(generator);
        const double r4 = unitDraw(generator);
        // x lies in [0, 1), delay in [0, 0.3), drift in [-0.125, 0.125) and size in [22, 44).
        item = {r1, r2 * 0.3, (r3 - 0.5) * 0.25, 22 + r4 * 22};
    }
    return items;
}

std::vector<EmojiBurstOverlay::Burst> EmojiBurstOverlay::runningAt(const ProgramAnimation& animation,
                                                                    std::int64_t timeMs)
{
    std::vector<Burst> running;
    for (const ProgramAnimation::Burst& started : animation.bursts) {
        const std::int64_t elapsed = timeMs - started.startMs;
        // A burst that starts in the future, or started 2,200 ms or more ago, is dropped; 1,100 ms
        // after its start its progress is 0.5.
        if (elapsed < 0 || elapsed >= kDurationMs || started.emoji.isEmpty())
            continue;
        running.push_back({started.number, started.emoji, static_cast<double>(elapsed) / kDurationMs,
                           itemsFor(started.number)});
    }
    return running;
}

std::vector<EmojiBurstOverlay::Glyph> EmojiBurstOverlay::glyphsOf(const Burst& burst, QSizeF canvas)
{
    const double width = canvas.width();
    const double height = canvas.height();
    std::vector<Glyph> glyphs;
    for (const BurstItem& item : burst.items) {
        // Each glyph runs over the time left after its delay: with delay 0.2 at progress 0.5, t is
        // 0.375. Before the delay has passed, t clamps to 0.
        const double t = std::clamp((burst.value - item.delay) / (1 - item.delay), 0.0, 1.0);
        // The glyph fades in over the first tenth, then out linearly: t 0.05 gives 0.5 and t 0.375
        // gives 0.625. t 0 or 1 gives 0, which paint skips.
        const double opacity = std::clamp(t < 0.1 ? t / 0.1 : 1 - t, 0.0, 1.0);
        const double left = width < item.size ? 0 : std::clamp((item.x + item.drift * t) * width, 0.0, width - item.size);
        const double glyphHeight = item.size * kLineHeight;
        // The glyph's bottom rises from the canvas bottom to 22 % of the height at t = 1.
        const double bottom = height - t * height * 0.78;
        glyphs.push_back({QRectF(left, bottom - glyphHeight, item.size, glyphHeight), opacity});
    }
    return glyphs;
}

void EmojiBurstOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const std::vector<Burst> running = runningAt(snapshot.animation, timeMs);
    if (running.empty())
        return;
    const qreal scale = deviceScaleOf(painter);
    painter.save();
    for (const Burst& burst : running) {
        const std::vector<Glyph> glyphs = glyphsOf(burst, canvas);
        for (std::size_t index = 0; index < glyphs.size(); ++index) {
            const Glyph& glyph = glyphs[index];
            if (glyph.opacity <= 0)
                continue;
            const double size = burst.items[index].size;
            // Colour glyphs are bitmaps: drawn once per size, then blitted with an opacity.
            const QSizeF spriteSize(size * 1.5, size * kLineHeight);
            const QString key = SpriteCache::keyOf({QStringLiteral("emoji"), burst.emoji, QString::number(size, 'f', 2)});
            const QImage sprite = SpriteCache::fetch(key, spriteSize, scale, [&](QPainter& sprite) {
                sprite.setFont(emojiFont(size));
                sprite.drawText(QRectF(QPointF(0, 0), spriteSize), Qt::AlignCenter, burst.emoji);
            });
            painter.setOpacity(glyph.opacity);
            SpriteCache::blit(painter, QPointF(glyph.box.center().x() - spriteSize.width() / 2, glyph.box.top()), sprite);
        }
    }
    painter.restore();
}

}  // namespace vlm::app
