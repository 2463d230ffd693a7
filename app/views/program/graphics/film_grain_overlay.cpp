/*
 * Paints film grain. seedAt maps the time within each second to a seed below 99,999. GrainPainter
 * draws 220 dots whose place, size, opacity and colour all come from a generator seeded with that
 * seed, so the same time always gives the same grain.
 */
#include "film_grain_overlay.h"

#include "sprite_cache.h"

#include <QPainter>

#include <random>

namespace vlm::app {

int FilmGrainOverlay::seedAt(std::int64_t timeMs)
{
    // Kept in 0..999 for negative times too: -250 gives 750, and 500 ms gives seed 49,999.
    const std::int64_t phase = ((timeMs % 1000) + 1000) % 1000;
    return static_cast<int>(phase * kSeeds / 1000);
}

void FilmGrainOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    if (!snapshot.state.programFx.grainEnabled)
        return;
    GrainPainter(seedAt(timeMs)).paint(painter, canvas);
}

void GrainPainter::paint(QPainter& painter, QSizeF canvas) const
{
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    const auto draw = [&generator] { return static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24); };
    // Filling 220 small circles as paths costs more than the rest of the graphics together:
    // one round dot per colour is drawn once and blitted at each dot's size and opacity.
    const qreal scale = deviceScaleOf(painter);
    constexpr double kLargest = 1.5;
    const auto dotOf = [scale](const QColor& colour) {
        return SpriteCache::fetch(SpriteCache::keyOf({QStringLiteral("grainDot"), colour.name()}),
                                  QSizeF(2 * kLargest, 2 * kLargest), scale, [&](QPainter& sprite) {
                                      sprite.setPen(Qt::NoPen);
                                      sprite.setBrush(colour);
                                      sprite.drawEllipse(QPointF(kLargest, kLargest), kLargest, kLargest);
                                  });
    };
    const QImage white = dotOf(Qt::white);
    const QImage black = dotOf(Qt::black);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int dot = 0; dot < FilmGrainOverlay::kDots; ++dot) {
        // b drives the radius (0.7..1.5), the opacity (0.04..0.13) and the colour (white above
        // 0.5), while u and w give the position. The order of the draws fixes each seed's pattern.
        const double b = draw();
        const double u = draw();
        const double w = draw();
        const double radius = 0.7 + b * 0.8;
        painter.setOpacity(0.04 + b * 0.09);
        // The 3-pixel dot sprite is scaled to each dot's diameter, and smooth transformation keeps
        // small dots round.
        painter.drawImage(QRectF(u * canvas.width() - radius, w * canvas.height() - radius, 2 * radius, 2 * radius),
                          b > 0.5 ? white : black);
    }
    painter.restore();
}

}  // namespace vlm::app
