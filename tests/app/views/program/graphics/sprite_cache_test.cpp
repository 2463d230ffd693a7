#include "graphics_frame.h"
#include "views/program/graphics/sprite_cache.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace vlm::app {
namespace {

// A stream of ever new sprites (a ticker or clock changing all show long) stays within the
// bound, and the sprite used on every frame meanwhile is never drawn again.
TEST(SpriteCache, EvictsTheLeastRecentlyUsedPastItsBound)
{
    SpriteCache::clear();
    int keptDraws = 0;
    const auto fetchKept = [&] {
        return SpriteCache::fetch(QStringLiteral("kept"), QSizeF(16, 16), 1, [&](QPainter&) { ++keptDraws; });
    };
    std::vector<int> streamDraws;
    const QSizeF mebibyte(512, 512);
    const auto fetchStream = [&](int index) {
        SpriteCache::fetch(QStringLiteral("stream %1").arg(index), mebibyte, 1,
                           [&streamDraws, index](QPainter&) { ++streamDraws[static_cast<std::size_t>(index)]; });
    };
    const int count = static_cast<int>(2 * SpriteCache::kMaxBytes / (512 * 512 * 4));
    streamDraws.assign(static_cast<std::size_t>(count), 0);
    fetchKept();
    for (int index = 0; index < count; ++index) {
        fetchStream(index);
        fetchKept();
    }
    EXPECT_EQ(keptDraws, 1);
    // The newest are still there, the oldest had to go.
    fetchStream(count - 1);
    EXPECT_EQ(streamDraws.back(), 1);
    fetchStream(0);
    EXPECT_EQ(streamDraws.front(), 2);
    SpriteCache::clear();
}

// The countdown's pill is a sprite per face: a new second draws new digits, and going back
// to an earlier face gives exactly the frame it gave before.
TEST(SpriteCache, ClockFacesAreKeptApartByTheirText)
{
    SpriteCache::clear();
    const auto frameAt = [](std::int64_t leftMs) {
        ProgramSnapshot snapshot;
        snapshot.state.programFx.clockMode = ProgramClockMode::countdown;
        snapshot.state.programFx.countdownEndMs = test::kNow + leftMs;
        return test::renderGraphics(snapshot, test::kNow);
    };
    const QImage first = frameAt(61'000);
    const QImage next = frameAt(62'000);
    EXPECT_NE(first, next);
    EXPECT_EQ(frameAt(61'000), first);
    SpriteCache::clear();
    EXPECT_EQ(frameAt(61'000), first);
}

// A widget that blits one red sprite at (10, 10) of itself.
class SpriteWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage sprite = SpriteCache::fetch(QStringLiteral("widget sprite"), QSizeF(12, 12), deviceScaleOf(painter),
                                                 [](QPainter& target) { target.fillRect(QRectF(0, 0, 12, 12), Qt::red); });
        SpriteCache::blit(painter, QPointF(10, 10), sprite);
    }
};

// Painted as part of its window, away from the window's corner, a sprite still lands where the
// widget asked for it.
TEST(SpriteCache, ABlitInAWidgetLandsInTheWidget)
{
    QWidget window;
    window.resize(200, 160);
    auto* widget = new SpriteWidget(&window);
    widget->setGeometry(60, 50, 80, 80);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(60 + 15, 50 + 15)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(60 + 5, 50 + 5)), QColor(Qt::red));
    EXPECT_NE(QColor(shot.pixel(120 + 15, 100 + 15)), QColor(Qt::red));
}

}  // namespace
}  // namespace vlm::app
