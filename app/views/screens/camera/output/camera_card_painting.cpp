/*
 * Stateless painting helpers for the camera cards: a framed white card with a coloured left bar, a
 * three-dot busy mark, and the centred crop that lets a picture fill a box without distortion.
 */
#include "views/screens/camera/output/camera_card_painting.h"

#include "views/screens/camera/cards/camera_palette.h"

#include <QPainter>

namespace vlm::app {

void CameraCardPainting::paintBarCard(QPainter& painter, const QRect& area, const QColor& barColour, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(CameraPalette::kFaintBorder));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the 1-pixel frame inside the area instead of half outside it.
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColour);
    // The bar skips 0.7 × radius at top and bottom to clear the rounded corners: with radius 12 it
    // starts 8.4 down and is 16.8 shorter than the card.
    painter.drawRoundedRect(QRectF(area.left(), area.top() + radius * 0.7, kBarWidth, area.height() - radius * 1.4), 1.5,
                            1.5);
}

void CameraCardPainting::paintBusyMark(QPainter& painter, const QRect& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(CameraPalette::kMuted));
    const QPointF centre = QRectF(area).center();
    // Dots sit at −12, 0 and +12 pixels from the centre, each of radius 3.
    for (int dot = -1; dot <= 1; ++dot)
        painter.drawEllipse(centre + QPointF(dot * 12.0, 0), 3.0, 3.0);
}

QRect CameraCardPainting::coverSource(QSize pictureSize, QSize boxSize)
{
    // The box shape is scaled to fit inside the picture: a 1920×1080 picture and a 100×100 box
    // give a 1080×1080 crop at x 420, y 0.
    const QSize cropped = boxSize.scaled(pictureSize, Qt::KeepAspectRatio);
    return {QPoint((pictureSize.width() - cropped.width()) / 2, (pictureSize.height() - cropped.height()) / 2), cropped};
}

}  // namespace vlm::app
