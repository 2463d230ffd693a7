/*
 * Places and paints the scoreboard. Both boxOf and paint build a ScoreboardBar from the program
 * settings, with the canvas width less both margins, and pad it by the margin. paint then draws it
 * through a sprite scaled by scoreboardScale, whose key lists every setting that changes its look.
 */
#include "draggable_scoreboard_overlay.h"

#include "overlay_placement.h"
#include "scoreboard_bar.h"
#include "sprite_cache.h"

#include <QPainter>

namespace vlm::app {

namespace {

ScoreboardBar barOf(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    // The bar's width depends on the canvas, so the canvas width is also part of the sprite key.
    return ScoreboardBar(snapshot.state.programFx, snapshot.pictures,
                         canvas.width() - 2 * DraggableScoreboardOverlay::kMargin);
}

QString keyOf(const ProgramFx& fx, const ScoreboardBar& bar, QSizeF canvas)
{
    const auto logoKey = [&](const std::string& path) {
        const QImage logo = bar.overlayLogo(path);
        // A team without a readable logo adds an empty part to the key, so adding or swapping a
        // logo changes the key.
        return logo.isNull() ? QString() : QString::number(logo.cacheKey());
    };
    return SpriteCache::keyOf({QStringLiteral("scoreboard"), QString::number(static_cast<int>(fx.scoreboardStyle)),
                               QString::fromStdString(fx.scoreboardTitle), QString::fromStdString(fx.teamAName),
                               QString::fromStdString(fx.teamBName), QString::number(fx.teamAScore),
                               QString::number(fx.teamBScore), QString::number(fx.teamAColor),
                               QString::number(fx.teamBColor), logoKey(fx.teamALogoPath), logoKey(fx.teamBLogoPath),
                               QString::number(canvas.width())});
}

}  // namespace

std::optional<QRectF> DraggableScoreboardOverlay::boxOf(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    const ProgramFx& fx = snapshot.state.programFx;
    if (!fx.scoreboardEnabled)
        return std::nullopt;
    const QSizeF padded = barOf(snapshot, canvas).size() + QSizeF(2 * kMargin, 2 * kMargin);
    // On a 1280 canvas the bar is given 1264. Its size plus 16 in each direction is placed by the
    // offsets, then magnified.
    return magnifyOverlay(placeOverlay(canvas, padded, fx.scoreboardOffsetX, fx.scoreboardOffsetY), fx.scoreboardScale);
}

void DraggableScoreboardOverlay::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t)
{
    const std::optional<QRectF> box = boxOf(snapshot, canvas);
    if (!box)
        return;
    const ProgramFx& fx = snapshot.state.programFx;
    const ScoreboardBar bar = barOf(snapshot, canvas);
    const QSizeF padded = bar.size() + QSizeF(2 * kMargin, 2 * kMargin);
    const QImage sprite = SpriteCache::fetch(keyOf(fx, bar, canvas) + QString::number(fx.scoreboardScale),
                                             padded * fx.scoreboardScale, deviceScaleOf(painter), [&](QPainter& target) {
                                                 // Scaling the target rather than the bar keeps the
                                                 // bar's layout at its natural size, while the sprite
                                                 // holds it magnified.
                                                 target.scale(fx.scoreboardScale, fx.scoreboardScale);
                                                 bar.paint(target, QPointF(kMargin, kMargin));
                                             });
    SpriteCache::blit(painter, box->topLeft(), sprite);
}

}  // namespace vlm::app
