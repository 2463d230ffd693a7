/*
 * Checks that fillInBands paints exactly the pixels that one QPainter::fillRect of the same area
 * and colour paints, whatever state the painter is in. Each case puts a painter into one state
 * (scale, clip, opacity, anti-aliasing or rotation) on two copies of the same noisy opaque
 * background. One copy is filled in bands and the other in one go. The test asserts that the
 * banded copy changed and is identical to the whole one.
 */
#include "views/program/render/band_fill.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace vlm::app::test {
namespace {

// One painter state to try: setUp is applied before both fills, and area and colour are then
// filled in that state.
struct BandCase {
    const char* name;
    std::function<void(QPainter&)> setUp;
    QRectF area;
    QColor colour;
};

// Filling in bands must give exactly the pixels of one fill, whatever the painter's state.
TEST(BandFill, MatchesOneFillOfTheArea)
{
    // Maps the 624-wide logical frame onto 1280 pixels: 624 × 1280/624 = 1280 across, and 351 ×
    // 2.05 ≈ 720 down.
    const double broadcast = 1280.0 / 624.0;
    const std::vector<BandCase> cases = {
        {"the whole broadcast frame, half black",
         [&](QPainter& painter) { painter.scale(broadcast, broadcast); }, QRectF(0, 0, 624, 351),
         QColor::fromRgbF(0, 0, 0, 0.5f)},
        {"a slate's near-opaque card", [&](QPainter& painter) { painter.scale(broadcast, broadcast); },
         QRectF(0, 0, 624, 351), QColor::fromRgba(0xF20B0D11)},
        {"fractional edges, taller than many bands", [](QPainter& painter) { painter.scale(1.5, 1.5); },
         QRectF(3.3, -10.7, 180.2, 420.6), QColor::fromRgba(0x80FF8000)},
        {"under a wipe's clip", [](QPainter& painter) { painter.setClipRect(QRect(0, 0, 123, 500)); },
         QRectF(0, 0, 300, 500), QColor::fromRgba(0xC0204080)},
        {"under an opacity", [](QPainter& painter) { painter.setOpacity(0.37); }, QRectF(10, 10, 280, 400),
         QColor::fromRgba(0xF00A0E1A)},
        {"anti-aliased", [](QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing); painter.scale(1.3, 1.3); },
         QRectF(2.25, 3.75, 150.5, 300.25), QColor::fromRgba(0x99000000)},
        {"rotated", [](QPainter& painter) { painter.rotate(7); }, QRectF(20, 5, 200, 300),
         QColor::fromRgba(0x66FFFFFF)},
    };
    // Random opaque pixels make a blending difference show on almost any pixel, and the fixed seed
    // makes each run draw the same background.
    QImage background(1280, 720, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 generator(5);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, 0xFF000000u | (generator() & 0xFFFFFFu));
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage banded = background;
        {
            // The painter lives in its own block, so it ends and finishes painting before the
            // image is compared.
            QPainter painter(&banded);
            c.setUp(painter);
            fillInBands(painter, c.area, c.colour);
        }
        QImage whole = background;
        {
            QPainter painter(&whole);
            c.setUp(painter);
            painter.fillRect(c.area, c.colour);
        }
        // Rules out a pass where neither fill drew anything and the two untouched copies compare
        // equal.
        EXPECT_NE(banded, background);
        EXPECT_EQ(banded, whole);
    }
}

}  // namespace
}  // namespace vlm::app::test
