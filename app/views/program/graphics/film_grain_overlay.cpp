#include "film_grain_overlay.h"

#include <QPainter>

#include <random>

namespace vlm::app {

int FilmGrainOverlay::seedAt(std::int64_t timeMs)
{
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < FilmGrainOverlay::kDots; ++dot) {
        const double b = draw();
        const double u = draw();
        const double w = draw();
        QColor colour = b > 0.5 ? QColor(Qt::white) : QColor(Qt::black);
        colour.setAlphaF(static_cast<float>(0.04 + b * 0.09));
        painter.setBrush(colour);
        const double radius = 0.7 + b * 0.8;
        painter.drawEllipse(QPointF(u * canvas.width(), w * canvas.height()), radius, radius);
    }
    painter.restore();
}

}  // namespace vlm::app
