#include "live_console_fixture.h"
#include "views/screens/live/console/go_live_flow.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QPushButton>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class GoLiveFlowTest : public LiveConsoleFixture {
protected:
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(1);
        removeAllChannels();
        ASSERT_TRUE(broadcast().addChannel(QStringLiteral("Loopback")).has_value());
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
    }

    static int argument(const vlm::test::FakeHost::Call& call, const char* key)
    {
        const auto* map = call.arguments.get<engine::EncodableMap>();
        const engine::EncodableValue* value = map ? map->find(key) : nullptr;
        const std::int32_t* number = value ? value->get<std::int32_t>() : nullptr;
        return number ? *number : -1;
    }

    QSize startedVideoSize() const
    {
        for (const auto& call : host.calls()) {
            if (call.method == "startProgramVideo")
                return {argument(call, "width"), argument(call, "height")};
        }
        return {};
    }

    ModalDialog* question() const { return screen->window()->findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")); }

    void pressGoLive()
    {
        clickWidget(screen->goLiveControl());
        pumpEvents(20);
    }
};

TEST_F(GoLiveFlowTest, WithStreamVideoOnTheSizeReachesTheHostBeforeTheChannelStarts)
{
    struct Case {
        ProgramAspect aspect;
        ProgramCaptureTarget target;
        QSize size;
        bool capturesScreen;
    };
    for (const Case& check : {Case{ProgramAspect::landscape16x9, ProgramCaptureTarget::production, {1280, 720}, false},
                              Case{ProgramAspect::portrait9x16, ProgramCaptureTarget::production, {720, 1280}, false},
                              Case{ProgramAspect::square1x1, ProgramCaptureTarget::deviceScreen, {720, 720}, true}}) {
        setProgram(true, check.target, check.aspect);
        makeConsole(1280);
        host.clearCalls();
        pressGoLive();
        ASSERT_TRUE(waitUntil([&]() { return broadcast().state().anyActive(); }));
        pumpEvents(20);
        EXPECT_EQ(question(), nullptr);
        EXPECT_EQ(startedVideoSize(), check.size);
        std::vector<std::string> expected{"startProgramVideo", "start"};
        if (check.capturesScreen)
            expected.push_back("startScreenCapture");
        EXPECT_EQ(broadcastCalls(), expected);

        host.clearCalls();
        screen->toggleBroadcast();
        ASSERT_TRUE(waitUntil([&]() { return !broadcast().state().anyActive(); }, 15000));
        pumpEvents(20);
        EXPECT_EQ(broadcastCalls(), (std::vector<std::string>{"stop", "stopProgramVideo", "stopScreenCapture"}));
    }
}

TEST_F(GoLiveFlowTest, WithStreamVideoOffTheQuestionDecides)
{
    struct Case {
        const char* button;
        std::vector<std::string> calls;
        bool videoOutAfter;
    };
    for (const Case& check : {Case{"goLiveCancel", {}, false}, Case{"goLiveAudioOnly", {"stopProgramVideo", "start"}, false},
                              Case{"goLiveWithVideo", {"startProgramVideo", "start"}, true}}) {
        setProgram(false, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
        makeConsole(1280);
        host.clearCalls();
        pressGoLive();
        ASSERT_NE(question(), nullptr) << check.button;
        // A second press while the question is up changes nothing.
        screen->toggleBroadcast();
        pumpEvents(20);
        EXPECT_EQ(screen->window()->findChildren<ModalDialog*>().size(), 1u) << check.button;
        auto* answer = question()->findChild<QPushButton*>(QString::fromLatin1(check.button));
        ASSERT_NE(answer, nullptr) << check.button;
        answer->click();
        // A press while the go-live run still waits is ignored, so the run must end first.
        ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); })) << check.button;
        EXPECT_EQ(broadcastCalls(), check.calls) << check.button;
        EXPECT_EQ(camera().state().programFx.videoOutEnabled, check.videoOutAfter) << check.button;
        if (broadcast().state().anyActive()) {
            screen->toggleBroadcast();
            ASSERT_TRUE(waitUntil([&]() { return !broadcast().state().anyActive(); }));
            pumpEvents(20);
        }
        EXPECT_FALSE(screen->goLiveFlow()->isRunning());
    }
}

TEST_F(GoLiveFlowTest, APressWhileARunWaitsIsIgnoredSoADoubleClickStaysLive)
{
    setProgram(true, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    makeConsole(1280);
    host.clearCalls();
    host.holdReplies(true);
    pressGoLive();
    ASSERT_TRUE(screen->goLiveFlow()->isRunning());
    pressGoLive();
    host.holdReplies(false);
    while (host.releaseNext())
        pumpEvents(5);
    ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
    EXPECT_TRUE(broadcast().state().anyActive());
    EXPECT_EQ(broadcastCalls(), (std::vector<std::string>{"startProgramVideo", "start"}));
}

TEST_F(GoLiveFlowTest, ADoubleClickOnTheButtonGoesLiveOnce)
{
    setProgram(true, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    makeConsole(1280);
    host.clearCalls();
    QWidget* button = screen->goLiveControl();
    clickWidget(button);
    // Let the first press's run finish before the second half arrives.
    ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning() && broadcast().state().anyActive(); }));
    secondClickOfDouble(button);
    pumpEvents(50);
    EXPECT_TRUE(broadcast().state().anyActive());
    EXPECT_EQ(broadcastCalls(), (std::vector<std::string>{"startProgramVideo", "start"}));
}

TEST_F(GoLiveFlowTest, ChannelsEndingByThemselvesStopProgramVideoAndAGoLiveThatStartsNoneLeavesNoVideo)
{
    setProgram(true, ProgramCaptureTarget::deviceScreen, ProgramAspect::landscape16x9);
    makeConsole(1280);
    pressGoLive();
    ASSERT_TRUE(waitUntil([&]() { return broadcast().state().anyActive(); }));
    pumpEvents(20);
    ASSERT_TRUE(broadcastBridge.programVideoActive());
    host.clearCalls();
    // The host ends the session on its own.
    BroadcastVmState ended = broadcast().state();
    for (const auto& [channelId, runtime] : broadcast().state().runtimes.entries()) {
        ChannelRuntime idle = runtime;
        idle.state = BroadcastState::error;
        ended.runtimes.set(channelId, idle);
    }
    broadcast().setState(ended);
    // Each stop is a round trip through the host's thread, which a loaded machine can hold for
    // seconds.
    ASSERT_TRUE(waitUntil([&]() { return !broadcastBridge.programVideoActive(); }, 15000));
    // The second stop waits for the host's answer to the first.
    waitUntil([&]() { return broadcastCalls().size() >= 2; }, 15000);
    EXPECT_EQ(broadcastCalls(), (std::vector<std::string>{"stopProgramVideo", "stopScreenCapture"}));

    // No channel enabled: nothing starts, so neither video nor the screen capture stays on.
    ASSERT_EQ(broadcast().state().channels.size(), 1u);
    launch(broadcast().setChannelEnabled(broadcast().state().channels.front().id, false));
    pumpEvents(20);
    host.clearCalls();
    screen->toggleBroadcast();
    ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
    EXPECT_EQ(broadcastCalls(), (std::vector<std::string>{"startProgramVideo", "stopProgramVideo"}));
    EXPECT_FALSE(broadcastBridge.programVideoActive());
}

}  // namespace
}  // namespace vlm::app::testing
