#pragma once

#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

namespace vlm::app {

// A picture filling `area` by cover on the dark surface colour, clipped to corners of
// `radius` logical units (square when 0).
void paintRoundedPicture(QPainter& painter, const QRectF& area, double radius, const QImage& picture);

// Whatever `content` paints into `area`, clipped the same way.
void paintRoundedContent(QPainter& painter, const QRectF& area, double radius,
                         const std::function<void(QPainter&, const QRectF&)>& content);

}  // namespace vlm::app
