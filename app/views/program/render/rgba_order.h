#pragma once

#include <QImage>

namespace vlm::app {

// Turns an opaque ARGB32 premultiplied frame into RGBA8888 in place: opaque, so premultiplied
// and straight bytes are the same and only red and blue swap places.
void toRgbaOrder(QImage& frame);

}  // namespace vlm::app
