#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>

#include <memory>

namespace vlm::app {

// An image over the device pixels that an area of a painter covers, painted in the same
// logical units, for what must be composed as one piece: a view faded as a whole, a picture
// run through the colour matrix, a surface clipped to rounded corners.
class OffscreenLayer {
public:
    enum class Start {
        // Cleared, for content that leaves parts uncovered.
        transparent,
        // Left as it is, for content that paints every pixel (a whole program view).
        uncleared,
    };

    OffscreenLayer(const QPainter& target, const QRectF& area, Start start = Start::transparent);
    ~OffscreenLayer();
    OffscreenLayer(const OffscreenLayer&) = delete;
    OffscreenLayer& operator=(const OffscreenLayer&) = delete;

    QPainter& painter() { return *_painter; }
    // Ends the painting; the layer's pixels.
    QImage& image();
    QRect deviceRect() const { return _deviceRect; }
    // Draws the layer where it came from.
    void drawOnto(QPainter& target, double opacity = 1.0);

private:
    QRect _deviceRect;
    QImage _image;
    std::unique_ptr<QPainter> _painter;
};

}  // namespace vlm::app
