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

namespace vlm::app {

void ProgramGraphics::paintUnderSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas,
                                      std::int64_t timeMs)
{
    FilmGrainOverlay::paint(painter, snapshot, canvas, timeMs);
}

void ProgramGraphics::paintOverSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas,
                                     std::int64_t timeMs)
{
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

}  // namespace vlm::app
