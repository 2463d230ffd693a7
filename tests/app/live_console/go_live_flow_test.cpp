/*
 * Tests the go-live flow started from the console's go-live control. When stream video is on, the
 * program video size is sent before the channel starts. When it is off, a question decides.
 * Presses while a run is waiting are ignored, program video stops when channels end by themselves,
 * and a go-live that cannot start explains why with a snack bar whose action opens the stream
 * settings. Each test starts as main with one camera and a single Loopback channel with a loopback
 * rtmp server and a key. The fake host records calls, which the tests clear after building the
 * console and compare as exact sequences.
 */
#include "live_console_fixture.h"
#include "views/screens/live/console/go_live_flow.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/inline_stream_config_editor.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QPushButton>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class GoLiveFlowTest : public LiveConsoleFixture {
protected:
    // The ASSERT stops the test here if the channel cannot be added, because every flow below
    // needs it.
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(1);
        removeAllChannels();
        ASSERT_TRUE(broadcast().addChannel(QStringLiteral("Loopback")).has_value());
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
    }

    // Reads an int32 from a call's argument map. It returns -1 when the arguments are not a map,
    // when the key is absent or when the value is not an int32, so a missing width shows up in the
    // comparison.
    static int argument(const vlm::test::FakeHost::Call& call, const char* key)
    {
        const auto* map = call.arguments.get<engine::EncodableMap>();
        const engine::EncodableValue* value = map ? map->find(key) : nullptr;
        const std::int32_t* number = value ? value->get<std::int32_t>() : nullptr;
        return number ? *number : -1;
    }

    // Takes the size from the first recorded startProgramVideo call, or returns an empty QSize
    // when there is none.
    QSize startedVideoSize() const
    {
        for (const auto& call : host.calls()) {
            if (call.method == "startProgramVideo")
                return {argument(call, "width"), argument(call, "height")};
        }
        return {};
    }

    // Finds the go-live-without-video dialog by its object name. It is null while the question is
    // not shown.
    ModalDialog* question() const { return screen->window()->findChild<ModalDialog*>(QStringLiteral("goLiveWithoutVideoDialog")); }

    void pressGoLive()
    {
        clickWidget(screen->goLiveControl());
        pumpEvents(20);
    }
};

// Each program aspect maps to a start size: 16:9 to 1280x720, 9:16 to 720x1280 and 1:1 to 720x720.
// The video starts before the channel, and with the device screen as capture target,
// startScreenCapture follows the start.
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
        // Stopping sends stop, stopProgramVideo and stopScreenCapture for every case, including
        // the production target. Stopping can take longer, so the wait is 15000 ms.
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
    // Cancel sends nothing. Audio only stops program video before starting and leaves video out
    // off. With video, program video starts before the channel and video out turns on.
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
        // Ends the broadcast when a case went live, so the next case starts idle.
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
    // Held replies keep the first run waiting on the host, so the second press arrives while it is
    // still running and must be dropped. The replies are then released one at a time, with events
    // pumped between them.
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
    // The record was cleared before the first click, so the single start pair expected at the end
    // proves the second half of the double click neither stopped the broadcast nor started it
    // again.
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
    // Marking every channel's runtime as an error stands for the host ending the session. The
    // bridge must then stop both the program video and the screen capture.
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
    // Disabling the only channel means a go-live starts nothing, so the run must end without
    // sending any call and without leaving program video on.
    launch(broadcast().setChannelEnabled(broadcast().state().channels.front().id, false));
    pumpEvents(20);
    host.clearCalls();
    screen->toggleBroadcast();
    ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
    EXPECT_TRUE(broadcastCalls().empty()) << broadcastCalls().front();
    EXPECT_FALSE(broadcastBridge.programVideoActive());
}

TEST_F(GoLiveFlowTest, AGoLiveThatCannotStartSaysWhyBeforeAskingAboutVideo)
{
    struct Case {
        const char* name;
        QString serverUrl;
        QString streamKey;
        QString title;
        // The stream settings field the message's action puts the cursor in.
        bool focusesKey;
    };
    // Each missing or bad setting gives its own hint title. Only the missing key moves the cursor
    // to the key field; every other case focuses the server field.
    const std::vector<Case> cases{
        {"nothing set", QString(), QString(), QStringLiteral("Server not configured"), false},
        {"no key", QStringLiteral("rtmp://127.0.0.1/live"), QString(), QStringLiteral("Add the Stream Key"), true},
        {"no server", QString(), QStringLiteral("k"), QStringLiteral("Add the Server URL"), false},
        {"not rtmp", QStringLiteral("http://127.0.0.1/live"), QStringLiteral("k"), QStringLiteral("Invalid URL format"), false},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        broadcast().setServerUrl(check.serverUrl);
        broadcast().setStreamKey(check.streamKey);
        setProgram(false, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
        makeConsole(1280);
        host.clearCalls();
        pressGoLive();
        ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
        pumpEvents(20);
        // The cannot-start message comes before the video question. No dialog opens, no call is
        // sent and video out stays off.
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(broadcastCalls().empty()) << broadcastCalls().front();
        EXPECT_FALSE(camera().state().programFx.videoOutEnabled);
        ASSERT_NE(broadcast().state().hint, nullptr);
        EXPECT_EQ(broadcast().state().hint->title(), check.title);

        SnackBar* bar = SnackMessenger::of(screen.get())->currentBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->text().startsWith(check.title + QStringLiteral(" — "))) << bar->text().toStdString();
        ASSERT_NE(bar->actionButton(), nullptr);
        EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Set up"));
        // Above the console's toolbar, not over it.
        QWidget* toolbar = screen->directorConsole()->toolbar();
        const int toolbarTop = toolbar->mapTo(screen->window(), QPoint(0, 0)).y();
        // The bar's bottom edge, mapped to the window, must be at or above the toolbar's top.
        EXPECT_LE(bar->mapTo(screen->window(), QPoint(0, bar->height())).y(), toolbarTop);

        bar->actionButton()->click();
        pumpEvents(50);
        EXPECT_EQ(broadcast().state().hint, nullptr);
        auto* radio = screen->window()->findChild<AudioBroadcastScreen*>();
        ASSERT_NE(radio, nullptr);
        InlineStreamConfigEditor* editor = radio->controlCard()->editor();
        // Both fields are cast to QWidget so the two branches of the conditional have one type.
        QWidget* field = check.focusesKey ? static_cast<QWidget*>(editor->keyField())
                                          : static_cast<QWidget*>(editor->serverField());
        EXPECT_TRUE(waitUntil([&]() { return field->hasFocus(); }, 2000));
    }
}

TEST_F(GoLiveFlowTest, OneChannelSetUpIsEnoughToAskAboutVideo)
{
    // A second channel, Spare, is added after the fixture sets the server and key. The flow still
    // reaches the video question, and cancelling it sends no call.
    ASSERT_TRUE(broadcast().addChannel(QStringLiteral("Spare")).has_value());
    setProgram(false, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    makeConsole(1280);
    host.clearCalls();
    pressGoLive();
    ASSERT_NE(question(), nullptr);
    question()->findChild<QPushButton*>(QStringLiteral("goLiveCancel"))->click();
    ASSERT_TRUE(waitUntil([&]() { return !screen->goLiveFlow()->isRunning(); }));
    EXPECT_TRUE(broadcastCalls().empty()) << broadcastCalls().front();
}

}  // namespace
}  // namespace vlm::app::testing
