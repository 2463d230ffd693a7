/*
 * Checks that paintRoundedPicture, drawn under a scaled painter with an optional clip and opacity,
 * gives exactly the pixels of one anti-aliased rounded-rect fill done in device pixels with the
 * picture as its brush. Each case paints the same seeded noise background twice, once through the
 * function and once through that reference path, and compares the two images pixel for pixel.
 */
#include "views/program/render/rounded_surface.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace vlm::app::test {
namespace {

// A fixed seed makes both paths see identical input. Forcing alpha to 0xFF makes every pixel
// opaque, which is also a valid value in ARGB32_Premultiplied.
QImage noiseOf(QSize size, std::uint32_t seed, QImage::Format format)
{
    std::mt19937 generator(seed);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (generator() & 0xFFFFFFu));
    return image;
}

// One painting situation. Scale is device pixels per logical unit; area, radius and clip are
// logical.
struct RoundedCase {
    const char* name;
    double scale;
    QRectF area;
    double radius;
    double opacity;
    // Logical; empty for none.
    QRectF clip;
};

// Copying the straight middle and filling only the corners must give exactly what one
// anti-aliased fill of the whole rounded shape gives.
TEST(RoundedSurface, PictureMatchesOneFillOfTheWholeShape)
{
    const std::vector<RoundedCase> cases = {
        {"a broadcast cell", 1280.0 / 624.0, QRectF(0, 0, 312, 175.5), 8, 1, {}},
        {"an offset cell at twice the size", 2, QRectF(10.5, 7, 100, 60.5), 8, 1, {}},
        {"a small radius", 1, QRectF(3, 5, 90, 40), 0.5, 1, {}},
        {"a radius near half the side", 1, QRectF(4, 4, 40, 40), 19, 1, {}},
        {"a large radius on a wider cell", 1, QRectF(4, 4, 60, 50), 19, 1, {}},
        {"too small for separate corners", 1, QRectF(2, 2, 12, 12), 8, 1, {}},
        {"cut by a wipe's clip", 2, QRectF(5, 5, 100, 50), 8, 1, QRectF(0, 0, 47.25, 100)},
        {"under an opacity", 2, QRectF(5, 5, 100, 50), 8, 0.6, {}},
    };
    for (const RoundedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The logical area in device pixels. For the broadcast cell, 312 × 1280/624 = 640 and
        // 175.5 × 1280/624 = 360, giving 0,0,640,360; the offset cell at scale 2 becomes
        // 21,14,200,121.
        const QRect device = QTransform::fromScale(c.scale, c.scale).mapRect(c.area).toRect();
        const QImage background = noiseOf(QSize(260, 380), 7, QImage::Format_ARGB32_Premultiplied);
        const QImage picture = noiseOf(device.size(), 11, QImage::Format_RGB32);

        QImage drawn = background;
        {
            QPainter painter(&drawn);
            painter.scale(c.scale, c.scale);
            // The clip is set in logical units, so under scale 2 the wipe's width of 47.25 covers
            // 94.5 device pixels.
            if (!c.clip.isEmpty())
                painter.setClipRect(c.clip);
            painter.setOpacity(c.opacity);
            paintRoundedPicture(painter, c.area, c.radius, picture);
        }
        QImage expected = background;
        {
            QPainter painter(&expected);
            painter.scale(c.scale, c.scale);
            if (!c.clip.isEmpty())
                painter.setClipRect(c.clip);
            painter.setOpacity(c.opacity);
            // The clip was set while the scale applied, so it keeps its device extent, and opacity
            // does not depend on the transform; only the fill below runs unscaled, so its radius
            // is multiplied by the scale by hand.
            painter.resetTransform();
            QBrush brush(picture);
            // Moves the brush origin to the device rect's corner, so picture pixel (0,0) lands on
            // the rect's top-left pixel.
            brush.setTransform(QTransform::fromTranslate(device.x(), device.y()));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(brush);
            painter.drawRoundedRect(QRectF(device), c.radius * c.scale, c.radius * c.scale);
        }
        EXPECT_EQ(drawn, expected);
    }
}

}  // namespace
}  // namespace vlm::app::test
