/*
 * Shows a StudioMonitor with a program snapshot and counts its pictureShown signals in the second
 * after its first picture. A scene with nothing animating must not be drawn again. A running fade,
 * film grain, a ticker, the clock or a program camera still connecting must keep being redrawn.
 * Each case starts from a fresh ProgramScene and edits it through its change function before the
 * count.
 */
#include "program_scene.h"

#include "views/program/monitor/studio_monitor.h"

#include "support/wait_until.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace vlm::app::test {
namespace {

// How many pictures the monitor draws of the scene within a second after its first one.
int picturesInASecond(const ProgramSnapshot& snapshot)
{
    StudioMonitor monitor;
    int shown = 0;
    QObject::connect(&monitor, &StudioMonitor::pictureShown, [&shown]() { ++shown; });
    monitor.resize(656, 385);
    monitor.show();
    // make_shared copies the snapshot, so the monitor holds its own copy, apart from the caller's
    // scene.
    monitor.setSnapshot(std::make_shared<ProgramSnapshot>(snapshot));
    // A monitor that shows no picture within five seconds gives -1, which the test reports as no
    // first picture.
    if (!vlm::test::waitUntil([&]() { return shown > 0; }, 5000))
        return -1;
    // The first picture is not counted; only redraws during the following 1000 ms are.
    shown = 0;
    vlm::test::pumpEvents(1000);
    return shown;
}

TEST(StudioMonitorRefresh, AStillPictureIsDrawnOnceAndAMovingOneKeepsBeingDrawn)
{
    struct Case {
        const char* name;
        std::function<void(ProgramScene&)> change;
        bool moves;
    };
    const std::vector<Case> cases{
        {"cameras with pictures", [](ProgramScene&) {}, false},
        {"nothing on program",
         [](ProgramScene& scene) {
             scene.snapshot.state.programNodeId.reset();
             scene.snapshot.state.programCameraId.reset();
         },
         false},
        {"a fade to black long over",
         [](ProgramScene& scene) {
             scene.fx().fadeToBlack = true;
             scene.snapshot.animation.fadeFromOpacity = 0.0;
             // Sixty seconds in the past, so the fade ended long before the monitor shows.
             scene.snapshot.animation.fadeChangedMs = QDateTime::currentMSecsSinceEpoch() - 60000;
         },
         false},
        {"a fade to black under way",
         [](ProgramScene& scene) {
             scene.fx().fadeToBlack = true;
             scene.snapshot.animation.fadeFromOpacity = 0.0;
             // 100 ms in the future, so the fade is still running while the second is counted.
             scene.snapshot.animation.fadeChangedMs = QDateTime::currentMSecsSinceEpoch() + 100;
         },
         true},
        {"film grain", [](ProgramScene& scene) { scene.fx().grainEnabled = true; }, true},
        {"a ticker",
         [](ProgramScene& scene) {
             scene.fx().tickerEnabled = true;
             scene.fx().tickerText = "Breaking";
         },
         true},
        {"the clock", [](ProgramScene& scene) { scene.fx().clockMode = ProgramClockMode::clock; }, true},
        {"a program camera still waiting for its picture",
         [](ProgramScene& scene) {
             // Registers the program camera's URL as a source that is still connecting and has no
             // frame yet.
             scene.snapshot.sources.insert(QString::fromStdString(ProgramScene::urlOf(kRed)),
                                           SourceFrame{SourceFrame::Status::connecting, {}, {}});
         },
         true},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        ProgramScene scene;
        check.change(scene);
        const int pictures = picturesInASecond(scene.snapshot);
        ASSERT_GE(pictures, 0) << "no first picture";
        // A fade is over within a quarter of a second; the rest go on for the whole second.
        if (check.moves)
            EXPECT_GE(pictures, 2);
        else
            EXPECT_EQ(pictures, 0);
    }
}

}  // namespace
}  // namespace vlm::app::test
