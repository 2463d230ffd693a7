#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

namespace vlm::app {

// Drawing shared by the camera cards and pictures.
class CameraCardPainting {
public:
    // A white rounded card with a faint frame and a 3-wide bar in barColour along its left edge.
    static void paintBarCard(QPainter& painter, const QRect& area, const QColor& barColour, double radius);
    // Three dots in the middle of the area: something is loading.
    static void paintBusyMark(QPainter& painter, const QRect& area);
    // The part of a picture of pictureSize that covers a box of boxSize, centred.
    static QRect coverSource(QSize pictureSize, QSize boxSize);

    static constexpr int kBarWidth = 3;
};

}  // namespace vlm::app
