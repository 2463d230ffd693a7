#pragma once

#include "views/program/program_snapshot.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

class QPainter;

namespace vlm::app {

// The program logo: the chosen picture, or the application's logo when none is chosen or
// the chosen one cannot be read.
class WatermarkImage {
public:
    WatermarkImage(const ProgramFx& fx, const QHash<QString, QImage>& pictures, double width);

    // The custom picture, null when the application's logo is drawn.
    const QImage& picture() const { return _picture; }
    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    QImage _picture;
    double _width;
};

// The logo at its share of the canvas width, inside an 8-pixel margin, placed by its offsets.
class DraggableLogoOverlay {
public:
    static constexpr double kMargin = 8;
    static constexpr double kOpacity = 0.92;

    // The logo's width: `logoScale` of the canvas, 24 at least and 60 % at most.
    static double logoWidth(double logoScale, double canvasWidth);
    // The margin box; nothing while the logo is off.
    static std::optional<QRectF> boxOf(const ProgramSnapshot& snapshot, QSizeF canvas);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app
