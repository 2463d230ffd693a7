#pragma once

#include <QImage>
#include <QSize>

namespace vlm::app {

// A picture scaled to cover exactly `size` pixels, cropped and centred, opaque on the dark
// surface colour. Scaling a frame costs far more than drawing it, so each result is kept
// until newer frames or sizes push it out; safe from any thread.
QImage coverPicture(const QImage& picture, QSize size);

}  // namespace vlm::app
