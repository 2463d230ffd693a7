#pragma once

#include <QImage>

namespace vlm::app {

// Blurs the alpha channel of an ARGB32 image in place (three box passes, close to a
// Gaussian); the colour becomes black, to be tinted by the caller. Soft shadows use it.
void blurAlpha(QImage& image, int radius);

}  // namespace vlm::app
