/*
 * Puts every program-picture graphic in its drawing order and answers two layout questions about
 * them. paintOverSlate calls each overlay in turn, so a later one covers an earlier one where they
 * overlap. overlayBoxes lists only the lower thirds, scoreboard, logo and picture overlays, in the
 * same relative order as they are painted. picturesWanted works out, from the FX state alone, how
 * large each picture file has to be decoded for a given output size.
 */
#include "program_graphics.h"

#include "draggable_image_overlays.h"
#include "draggable_logo_overlay.h"
#include "draggable_lower_thirds.h"
#include "draggable_scoreboard_overlay.h"
#include "emoji_burst_overlay.h"
#include "film_grain_overlay.h"
#include "news_ticker.h"
#include "program_clock_overlay.h"
#include "standby_overlay.h"
#include "tiktok_overlay.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

void ProgramGraphics::paintUnderSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas,
                                      std::int64_t timeMs)
{
    FilmGrainOverlay::paint(painter, snapshot, canvas, timeMs);
}

void ProgramGraphics::paintOverSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas,
                                     std::int64_t timeMs)
{
    // An empty or negative canvas draws nothing, so none of the overlays below is called with an
    // empty canvas.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    DraggableLowerThirds::paint(painter, snapshot, canvas, timeMs);
    DraggableScoreboardOverlay::paint(painter, snapshot, canvas, timeMs);
    ProgramClockOverlay::paint(painter, snapshot, canvas, timeMs);
    DraggableLogoOverlay::paint(painter, snapshot, canvas, timeMs);
    DraggableImageOverlays::paint(painter, snapshot, canvas, timeMs);
    TikTokOverlay::paint(painter, snapshot, canvas, timeMs);
    NewsTicker::paint(painter, snapshot, canvas, timeMs);
    StandbyOverlay::paint(painter, snapshot, canvas, timeMs);
    EmojiBurstOverlay::paint(painter, snapshot, canvas, timeMs);
}

std::vector<ProgramLayoutPass::OverlayBox> ProgramGraphics::overlayBoxes(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    using Kind = ProgramLayoutPass::OverlayKind;
    std::vector<ProgramLayoutPass::OverlayBox> boxes;
    // The same guard as for painting, so an empty canvas yields no boxes.
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return boxes;
    for (const DraggableLowerThirds::Item& item : DraggableLowerThirds::itemsOf(snapshot, canvas))
        boxes.push_back({Kind::lowerThird, item.id, item.box});
    if (const auto box = DraggableScoreboardOverlay::boxOf(snapshot, canvas))
        boxes.push_back({Kind::scoreboard, QString(), *box});
    if (const auto box = DraggableLogoOverlay::boxOf(snapshot, canvas))
        boxes.push_back({Kind::logo, QString(), *box});
    for (const DraggableImageOverlays::Item& item : DraggableImageOverlays::itemsOf(snapshot, canvas))
        boxes.push_back({Kind::imageOverlay, item.id, item.box});
    return boxes;
}

QHash<QString, QSize> ProgramGraphics::picturesWanted(const ProgramFx& fx, QSize output)
{
    QHash<QString, QSize> wanted;
    // Scales from canvas units to output pixels by width alone. For example, an output twice the
    // canvas width turns a 200-wide logo into a 400 × 2 box.
    const double toOutput = output.width() / ProgramRenderer::kCanvasWidth;
    const auto want = [&](const std::string& path, double width, double height) {
        const QString trimmed = QString::fromStdString(path).trimmed();
        if (trimmed.isEmpty())
            return;
        const QSize box(static_cast<int>(std::ceil(width * toOutput)), static_cast<int>(std::ceil(height * toOutput)));
        // A path used by more than one graphic keeps the larger width and the larger height of all
        // its requests, so 400 × 2 and 300 × 64 give 400 × 64.
        wanted.insert(trimmed, wanted.value(trimmed).expandedTo(box));
    };
    // A height of one covers any picture at the given width.
    if (fx.logoEnabled)
        want(fx.logoCustomPath, DraggableLogoOverlay::logoWidth(fx.logoScale, ProgramRenderer::kCanvasWidth), 1);
    for (const ProgramImageOverlay& overlay : fx.imageOverlays) {
        if (overlay.shown)
            want(overlay.path, DraggableImageOverlays::itemWidth(overlay.scale, ProgramRenderer::kCanvasWidth), 1);
    }
    if (fx.scoreboardEnabled) {
        // The largest team logo of any style, at the scoreboard's magnification.
        const double side = 32 * fx.scoreboardScale;
        // If both teams name the same file, the merge above keeps a single entry for it.
        want(fx.teamALogoPath, side, side);
        want(fx.teamBLogoPath, side, side);
    }
    return wanted;
}

}  // namespace vlm::app
