#pragma once

#include "models/camera/camera_enums.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace vlm::app {

// The display name of a slate, in English or Thai.
QString slateLabel(ProgramSlate slate, bool thai);

// The nearly opaque dark card over the picture with the slate's one line, scaled down to fit.
// A custom slate shows its trimmed text; an empty one leaves the card alone.
void paintSlateCard(QPainter& painter, const QRectF& frame, ProgramSlate slate, const QString& customText, bool thai);

}  // namespace vlm::app
