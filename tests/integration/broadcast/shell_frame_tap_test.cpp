/*
 * Integration tests that run the desktop shell over the studio view models on in-process hosts,
 * broadcast one channel to a local RTMP server, and inspect the recording the server keeps.
 * ShellOnRealHosts stores a single enabled channel aimed at that server in memory preferences,
 * waits for the saved camera state to load, and goes live in a fixed order: program values, then
 * program video, then channels. Its destructor tears down the shell, live channels, providers and
 * hosts in that order. The tests check that production frames reach the recording at each aspect's
 * size and match the renderer's own picture, that the app-screen target letterboxes the whole
 * window, and that frames keep arriving when another destination is shown.
 */
#include "picture_probe.h"
#include "platform/broadcast_bridge.h"
#include "models/camera/program_frame_size.h"
#include "platform/memory_preferences.h"
#include "support/fake_audio_bridge.h"
#include "support/finish_task.h"
#include "support/in_process_hosts.h"
#include "support/rtmp_server.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/studio_view_models.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_renderer.h"
#include "views/program/program_snapshot_source.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/desktop_shell.h"
#include "views/shell/rail_reveal_handle.h"
#include "views/tour/coach_marks.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <thread>

namespace vlm::app {
namespace {

using test::finish;
using test::pumpEvents;
using test::waitUntil;

// Used both in the channel config and in recordingPath, so the recording looked up is the one this
// channel published.
constexpr char kStreamKey[] = "programKEY";

// The desktop shell over the studio's view models, its broadcast view model on the real
// hosts in this process with one channel that publishes to `server`.
class ShellOnRealHosts {
public:
    explicit ShellOnRealHosts(const test::RtmpServer& server)
    {
        provideStudioViewModels(providers);
        // One channel with id "tap", enabled, publishing to the server's URL under kStreamKey.
        const std::string channels =
            nlohmann::json::array({{{"id", "tap"},
                                    {"name", "Program"},
                                    {"isEnabled", true},
                                    {"config", {{"serverUrl", server.serverUrl()}, {"streamKey", kStreamKey}}}}})
                .dump();
        // The factory captures the JSON by value, so it still exists when the container calls the
        // factory after the constructor returns.
        providers.provide<Preferences>([channels](ProviderContainer&) {
            auto preferences = std::make_unique<MemoryPreferences>();
            preferences->setString(BroadcastViewModel::kChannelsKey, QString::fromStdString(channels));
            // Stored as true, as a saved preference would be.
            preferences->setBool(kLiveCoachMarksSeenKey, true);
            return preferences;
        });
        BroadcastViewModel::provide(providers, bridge);
        hosts.start();
        // These pointers stay usable until providers.dispose runs in the destructor.
        model = &providers.read<BroadcastViewModel>();
        camera = &providers.read<LocalCameraViewModel>();
        // The saved camera state loads once; program values set before it would be replaced.
        waitUntil([this]() { return camera->isLoaded(); }, 5000);
    }

    ~ShellOnRealHosts()
    {
        // Teardown reverses setup: the shell goes first, then channels are stopped (up to 20 s),
        // providers disposed, and hosts stopped last.
        shell.reset();
        finish(model->stopAllChannels(), 20000);
        providers.dispose();
        hosts.stop();
    }

    DesktopShell& showShell(QSize size)
    {
        // The shell gets the fake audio bridge and the real broadcast bridge; the last argument is
        // an empty callback.
        shell = std::make_unique<DesktopShell>(providers, DesktopShell::Bridges{audio, bridge}, nullptr, []() {});
        shell->resize(size);
        shell->show();
        // Waits with waitUntil's default timeout until the shell is shown.
        waitUntil([&]() { return shell->isVisible(); });
        return *shell;
    }

    static void clickOn(QWidget* widget)
    {
        // Press and release at the centre are delivered synchronously with sendEvent, so the click
        // is handled before this returns, with no real input device.
        const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // As going live with video does it: the program values, program video, then the channel.
    bool goLive(ProgramCaptureTarget target, ProgramAspect aspect)
    {
        LocalCameraVmState next = camera->state();
        next.programFx.videoOutEnabled = true;
        next.programFx.captureTarget = target;
        next.programFx.aspect = aspect;
        camera->setState(next);
        // The program video is started at the aspect's frame size; the first test expects
        // 720x1280, 720x720 and 1280x720 in the recording.
        const QSize size = programFrameSize(aspect);
        // Each step returns false on failure or timeout, and the test asserts on the result.
        if (!finish(bridge.startProgramVideo(size.width(), size.height()), 5000).succeeded())
            return false;
        if (!finish(model->startAllChannels(), 15000).succeeded())
            return false;
        // Starting channels can succeed before any is live, so this waits up to 20 s for a live
        // channel.
        return waitUntil([&]() { return model->state().anyLive(); }, 20000);
    }

    bool stop()
    {
        // Program video is stopped even when stopping channels failed; the result counts only the
        // channel stop and the wait for no active channel.
        const bool stopped = finish(model->stopAllChannels(), 20000).succeeded();
        finish(bridge.stopProgramVideo(), 5000);
        return stopped && waitUntil([&]() { return !model->state().anyActive(); }, 10000);
    }

    test::InProcessHosts hosts;
    BroadcastBridge bridge{&hosts.appMessenger(), true};
    test::FakeAudioBridge audio;
    ProviderContainer providers;
    BroadcastViewModel* model = nullptr;
    LocalCameraViewModel* camera = nullptr;
    std::unique_ptr<DesktopShell> shell;
};

bool isDark(const test::Rgb& pixel)
{
    // All three channels below 40 counts as dark, which the letterbox bars meet and the light page
    // does not.
    return pixel[0] < 40 && pixel[1] < 40 && pixel[2] < 40;
}

TEST(ShellFrameTap, TheRenderersProgramReachesTheRecordedStreamAtTheAspectsSizeFillingTheFrame)
{
    // The encoded size each aspect must produce.
    const std::vector<std::pair<ProgramAspect, QSize>> cases{{ProgramAspect::portrait9x16, {720, 1280}},
                                                             {ProgramAspect::square1x1, {720, 720}},
                                                             {ProgramAspect::landscape16x9, {1280, 720}}};
    for (const auto& [aspect, size] : cases) {
        // A fresh server and rig for each case, so each recording holds one aspect only.
        test::RtmpServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        ShellOnRealHosts rig(server);
        rig.showShell({1280, 800});
        ASSERT_TRUE(rig.goLive(ProgramCaptureTarget::production, aspect)) << size.width();
        ASSERT_TRUE(waitUntil([&]() { return rig.shell->productionTap() != nullptr; }, 2000));
        // Only the landscape case runs for 10 s and prints its frame rate; the others pump events
        // for 3 s.
        const bool measured = aspect == ProgramAspect::landscape16x9;
        // The tap's counters are cumulative, so the values before the window are subtracted.
        const int deliveredBefore = rig.shell->productionTap()->deliveredFrames();
        const int droppedBefore = rig.shell->productionTap()->droppedFrames();
        QElapsedTimer clock;
        clock.start();
        pumpEvents(measured ? 10000 : 3000);
        const ProgramFrameTap* tap = rig.shell->productionTap();
        ASSERT_NE(tap, nullptr);
        if (measured) {
            const int delivered = tap->deliveredFrames() - deliveredBefore;
            // Rate = delivered × 1000 / elapsed ms: 300 frames over 10000 ms print 30.0 a second.
            std::printf("TAP over %.1f s on %u cores: %d delivered (%.1f a second), %d dropped\n",
                        clock.elapsed() / 1000.0, std::thread::hardware_concurrency(), delivered,
                        delivered * 1000.0 / clock.elapsed(), tap->droppedFrames() - droppedBefore);
        }
        EXPECT_GT(tap->deliveredFrames(), 0);
        ASSERT_TRUE(rig.stop());
        // Once the broadcast stops, the shell no longer has a production tap.
        EXPECT_EQ(rig.shell->productionTap(), nullptr);

        const QString recording = server.recordingPath(QString::fromLatin1(kStreamKey));
        // Waits until the server has written data before probing.
        ASSERT_TRUE(waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000));
        const std::optional<test::StreamInfo> video = test::probeStream(recording, QStringLiteral("v:0"));
        ASSERT_TRUE(video) << size.width();
        EXPECT_EQ(QSize(video->width, video->height), size);
        // Decodes the frame at 2 s; a recording at any other size gives empty here.
        const std::optional<test::RgbPicture> picture = test::pictureAt(recording, 2.0, size.width(), size.height());
        ASSERT_TRUE(picture);
        // The renderer's program picture fills the frame to every edge: the same picture the
        // renderer draws for the studio's state at that size.
        ProgramSnapshotSource snapshots(*rig.camera);
        snapshots.setOutputSize(size);
        snapshots.setBroadcastActive(true);
        // The snapshot is produced asynchronously, so this waits until one exists that already has
        // broadcastActive set.
        ASSERT_TRUE(waitUntil([&]() { return snapshots.current() && snapshots.current()->broadcastActive; }));
        // The expected picture is rendered at the same output size as the recording.
        const QImage expected = ProgramRenderer::renderFrame(*snapshots.current(), size, QDateTime::currentMSecsSinceEpoch());
        // Points 6 pixels in from the left, right, top and bottom edges plus the centre, so an
        // unfilled border would show: at 1280x720 they are (6,360), (1273,360), (320,6), (320,713)
        // and (640,360).
        for (const QPoint point : {QPoint(6, size.height() / 2), QPoint(size.width() - 7, size.height() / 2),
                                   QPoint(size.width() / 4, 6), QPoint(size.width() / 4, size.height() - 7),
                                   QPoint(size.width() / 2, size.height() / 2)}) {
            const QRgb wanted = expected.pixel(point);
            // Uses the default tolerance of 8 per channel to allow for encoding loss.
            EXPECT_TRUE(test::isNear(picture->at(point.x(), point.y()), {qRed(wanted), qGreen(wanted), qBlue(wanted)}))
                << size.width() << "x" << size.height() << " at " << point.x() << "," << point.y();
        }
    }
}

TEST(ShellFrameTap, TheAppScreenTargetSendsTheWholeWindowLetterboxedAndSettingsKeepsTheProgramGoing)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ShellOnRealHosts rig(server);
    rig.showShell({1600, 1000});
    // Playlist: a light page and the white pane, so the picture's edges show.
    ShellOnRealHosts::clickOn(rig.shell->revealHandle());
    // The pane appears after the reveal handle is clicked.
    ASSERT_TRUE(waitUntil([&]() { return rig.shell->pane() != nullptr; }));
    ShellOnRealHosts::clickOn(rig.shell->pane()->item(NavId::playlist));
    // Gives the playlist page time to show before going live.
    pumpEvents(300);
    ASSERT_TRUE(rig.goLive(ProgramCaptureTarget::appScreen, ProgramAspect::landscape16x9));
    ASSERT_TRUE(waitUntil([&]() { return rig.shell->appScreenTap() != nullptr; }, 2000));
    // The app-screen target runs its own tap, with no production tap.
    EXPECT_EQ(rig.shell->productionTap(), nullptr);
    pumpEvents(3000);
    EXPECT_GT(rig.shell->appScreenTap()->deliveredFrames(), 0);
    ASSERT_TRUE(rig.stop());

    const QString recording = server.recordingPath(QString::fromLatin1(kStreamKey));
    ASSERT_TRUE(waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000));
    const std::optional<test::StreamInfo> video = test::probeStream(recording, QStringLiteral("v:0"));
    ASSERT_TRUE(video);
    // Landscape output stays 1280x720 whatever the window's size.
    EXPECT_EQ(QSize(video->width, video->height), QSize(1280, 720));
    const std::optional<test::RgbPicture> picture = test::pictureAt(recording, 2.0, 1280, 720);
    ASSERT_TRUE(picture);
    // 1600x1000 in 1280x720: 1152x720 with 64 pixels of black on each side.
    for (const int y : {100, 360, 600}) {
        // x = 40 and 1240 fall in the bars (0..63 and 1216..1279); 90 and 1190 lie inside the
        // picture (64..1215), where the light page must not read as dark.
        EXPECT_TRUE(isDark(picture->at(40, y))) << y;
        EXPECT_TRUE(isDark(picture->at(1240, y))) << y;
        EXPECT_FALSE(isDark(picture->at(90, y))) << y;
        EXPECT_FALSE(isDark(picture->at(1190, y))) << y;
    }
}

TEST(ShellFrameTap, ProductionFramesKeepComingWhileAnotherDestinationIsShown)
{
    test::RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    ShellOnRealHosts rig(server);
    rig.showShell({1280, 800});
    ASSERT_TRUE(rig.goLive(ProgramCaptureTarget::production, ProgramAspect::landscape16x9));
    ASSERT_TRUE(waitUntil([&]() { return rig.shell->productionTap() != nullptr; }, 2000));
    // A second of frames flows before the pane is opened.
    pumpEvents(1000);
    ShellOnRealHosts::clickOn(rig.shell->revealHandle());
    ASSERT_TRUE(waitUntil([&]() { return rig.shell->pane() != nullptr; }));

    // The longest stretch without a new frame across the switch to Settings.
    const ProgramFrameTap* tap = rig.shell->productionTap();
    QElapsedTimer clock;
    clock.start();
    // lastFrameAt starts at 0, so the first gap counts from the start of the loop.
    qint64 lastFrameAt = 0;
    qint64 longestGap = 0;
    int delivered = tap->deliveredFrames();
    bool switched = false;
    while (clock.elapsed() < 2000) {
        // The switch to Settings happens once, after 500 ms of the 2 s window.
        if (!switched && clock.elapsed() > 500) {
            ShellOnRealHosts::clickOn(rig.shell->pane()->item(NavId::settings));
            switched = true;
        }
        // Events are processed at most 5 ms at a time, so a new frame is noticed soon after it
        // arrives.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (tap->deliveredFrames() != delivered) {
            delivered = tap->deliveredFrames();
            // The gap since the previous frame; the largest of these across the window is printed.
            longestGap = std::max(longestGap, clock.elapsed() - lastFrameAt);
            lastFrameAt = clock.elapsed();
        }
    }
    std::printf("TAP longest gap across the switch to Settings: %lld ms\n", static_cast<long long>(longestGap));
    EXPECT_EQ(rig.shell->selected(), NavId::settings);
    ASSERT_NE(rig.shell->liveScreen(), nullptr) << "the console stays mounted beneath";
    // A last frame after 1500 ms shows frames still arriving well after the switch at 500 ms.
    EXPECT_GT(lastFrameAt, 1500) << "frames still arrive after the switch";
    ASSERT_TRUE(rig.stop());
    pumpEvents(100);
    // Runs pending deferred deletions so objects scheduled for deletion after stopping are gone
    // before liveScreen is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rig.shell->liveScreen(), nullptr);
}

}  // namespace
}  // namespace vlm::app
