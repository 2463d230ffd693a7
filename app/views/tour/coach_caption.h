#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

namespace vlm::app {

// Where the tour's card goes: its width, and its top-left corner, or none to centre it.
struct CoachCaptionPlacement {
    qreal width = 0;
    std::optional<QPointF> topLeft;
};

// Below the spotlight when the card fits there, else above it, else centred; `hole` is
// the spotlight already grown by its margin.
CoachCaptionPlacement placeCoachCaption(QSizeF window, std::optional<QRectF> hole, qreal topInset = 0,
                                        qreal bottomInset = 0);

}  // namespace vlm::app
