/*
 * Tests the desktop shell built through ShellFixture: its start state with the reveal handle and
 * no pane, how the pane appears and hides, the 980 px width edge, the cameras manager, screen
 * cross-fades, which state changes rebuild it, the program frame taps and their sizes, microphone
 * preview references, the resume request on activation, and the console menu's destination
 * buttons. DesktopShellTest adds helpers that reveal the pane and pick a destination, waiting for
 * the fade and flushing deferred deletes so each check sees the settled screens. It also adds
 * helpers that read the width and height arguments of frame calls recorded by the fake host.
 */
#include "shell_fixture.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/program/program_frame_tap.h"
#include "views/shell/desktop_nav_item.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/rail_reveal_handle.h"
#include "views/shell/screen_switcher.h"
#include "views/shell/shell_body.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/widgets/search_field.h"

#include <QDialog>
#include <QGuiApplication>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class DesktopShellTest : public ShellFixture {
protected:
    // A failed ASSERT inside this void helper ends only the helper, and the calling test carries
    // on.
    void reveal()
    {
        ASSERT_NE(shell->revealHandle(), nullptr);
        clickWidget(shell->revealHandle());
        ASSERT_TRUE(waitUntil([&]() { return shell->pane() != nullptr && shell->pane()->isVisible(); }));
    }

    // The pane is revealed only when none is shown. On the live destination the shell starts with
    // a handle and no pane.
    void choose(NavId id)
    {
        if (shell->pane() == nullptr)
            reveal();
        clickWidget(shell->pane()->item(id));
        // The result of this wait is ignored. The following flush deletes the outgoing screen so
        // the test sees only the new one.
        waitUntil([&]() { return !shell->findChild<ScreenSwitcher*>()->isFading(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static int frameWidth(const vlm::test::FakeHost::Call& call) { return argument(call, "width"); }
    static int frameHeight(const vlm::test::FakeHost::Call& call) { return argument(call, "height"); }
    // Returns -1 when the arguments are not a map, the key is missing, or the value is not an
    // int32. A malformed call therefore yields a size of (-1, -1), which never equals a wanted
    // size.
    static int argument(const vlm::test::FakeHost::Call& call, const char* key)
    {
        const auto* map = call.arguments.get<engine::EncodableMap>();
        const engine::EncodableValue* value = map ? map->find(key) : nullptr;
        const std::int32_t* number = value ? value->get<std::int32_t>() : nullptr;
        return number ? *number : -1;
    }
};

// The handle sits at the left edge and is centred vertically, 800 / 2 = 400 within 1 px, while the
// console keeps the full 1280 px.
TEST_F(DesktopShellTest, StartsOnTheLiveConsoleAtFullWidthWithTheHandleAndNoPane)
{
    makeShell(1280, 800);
    EXPECT_EQ(shell->selected(), NavId::live);
    EXPECT_EQ(shell->pane(), nullptr);
    ASSERT_NE(shell->revealHandle(), nullptr);
    EXPECT_EQ(shell->revealHandle()->x(), 0);
    EXPECT_NEAR(shell->revealHandle()->geometry().center().y(), 400, 1);
    ASSERT_NE(shell->liveScreen(), nullptr);
    EXPECT_EQ(shell->liveScreen()->width(), 1280);
    // The dark console body, where the console leaves its margin.
    EXPECT_EQ(shell->grab().toImage().pixel(20, 4), ShellBody::kLiveBackground);
}

// A pane opened from the handle carries a hide button, and the console narrows by the expanded
// pane width plus one more pixel.
TEST_F(DesktopShellTest, TheHandleShowsThePaneWithAHideButtonOtherDestinationsShowItWithoutOne)
{
    makeShell(1280, 800);
    reveal();
    auto* hide = shell->pane()->findChild<QToolButton*>(QStringLiteral("paneCollapse"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide menu"));
    EXPECT_EQ(shell->revealHandle(), nullptr);
    EXPECT_EQ(shell->liveScreen()->width(), 1280 - DesktopNavigationPane::kExpandedWidth - 1);

    hide->click();
    ASSERT_TRUE(waitUntil([&]() { return shell->pane() == nullptr; }));
    EXPECT_NE(shell->revealHandle(), nullptr);
    EXPECT_EQ(shell->liveScreen()->width(), 1280);

    // The pane is gone at this point, so choose reveals it through the handle before clicking
    // playlist. Off live, the pane has no hide button.
    choose(NavId::playlist);
    ASSERT_NE(shell->pane(), nullptr);
    EXPECT_EQ(shell->pane()->findChild<QToolButton*>(QStringLiteral("paneCollapse")), nullptr);
    EXPECT_EQ(shell->revealHandle(), nullptr);
    EXPECT_TRUE(shell->pane()->item(NavId::playlist)->isSelected());
    ASSERT_NE(shell->shownScreen(), nullptr);
    EXPECT_EQ(shell->shownScreen()->objectName(), QStringLiteral("playlistScreen"));
    // Off the live destination the console is not mounted.
    EXPECT_EQ(shell->liveScreen(), nullptr);

    // Returning to live removes the pane again and brings the handle back.
    choose(NavId::live);
    EXPECT_EQ(shell->pane(), nullptr);
    EXPECT_NE(shell->revealHandle(), nullptr);
    EXPECT_FALSE(shell->isRailRevealed());
}

// 980 and 979 pin the exact edge. Each case rebuilds the shell, and the resizes that follow act on
// the last one, which is 700 px wide.
TEST_F(DesktopShellTest, ThePaneIsExpandedFrom980PixelsAndCompactBelow)
{
    const std::vector<std::pair<int, int>> cases{{980, DesktopNavigationPane::kExpandedWidth},
                                                 {979, DesktopNavigationPane::kCompactWidth},
                                                 {1600, DesktopNavigationPane::kExpandedWidth},
                                                 {700, DesktopNavigationPane::kCompactWidth}};
    for (const auto& [windowWidth, paneWidth] : cases) {
        makeShell(windowWidth, 720);
        reveal();
        EXPECT_TRUE(waitUntil([&]() { return shell->pane()->width() == paneWidth; }, 2000))
            << windowWidth << " gave " << shell->pane()->width();
    }
    // A resize across the edge follows.
    shell->resize(1100, 720);
    EXPECT_TRUE(waitUntil([&]() { return shell->pane()->width() == DesktopNavigationPane::kExpandedWidth; }, 2000));
    shell->resize(979, 720);
    EXPECT_TRUE(waitUntil([&]() { return shell->pane()->width() == DesktopNavigationPane::kCompactWidth; }, 2000));
}

// 840 is the narrowest width checked that still gets the dialog form; 839 gets the other form. The
// selection and the shown screen are left untouched in every case.
TEST_F(DesktopShellTest, CamerasOpensTheManagerOverTheScreenAndKeepsTheSelection)
{
    struct Case {
        int width;
        bool dialog;
    };
    for (const Case& check : {Case{1280, true}, Case{840, true}, Case{839, false}}) {
        makeShell(check.width, 720);
        choose(NavId::playlist);
        QWidget* playlist = shell->shownScreen();
        clickWidget(shell->pane()->item(NavId::cameras));
        pumpEvents(20);
        auto* manager = shell->findChild<LocalCameraManagerFrame*>();
        ASSERT_TRUE(manager != nullptr && manager->isVisible()) << check.width;
        EXPECT_EQ(manager->form() == LocalCameraManagerFrame::Form::dialog, check.dialog) << check.width;
        EXPECT_EQ(shell->selected(), NavId::playlist);
        EXPECT_TRUE(shell->pane()->item(NavId::playlist)->isSelected());
        EXPECT_FALSE(shell->pane()->item(NavId::cameras)->isSelected());
        EXPECT_EQ(shell->shownScreen(), playlist);
    }
}

// The QPointer goes null only when the widget is deleted, which shows the outgoing screen survives
// the fade and is removed only by the deferred-delete flush.
TEST_F(DesktopShellTest, ScreensCrossFadeAndTheOutgoingOneIsDeletedAfterwards)
{
    makeShell();
    choose(NavId::playlist);
    QPointer<QWidget> playlist = shell->shownScreen();
    ASSERT_FALSE(playlist.isNull());
    clickWidget(shell->pane()->item(NavId::effects));
    auto* switcher = shell->findChild<ScreenSwitcher*>();
    EXPECT_TRUE(switcher->isFading());
    EXPECT_FALSE(playlist.isNull()) << "the outgoing screen fades out first";
    ASSERT_TRUE(waitUntil([&]() { return !switcher->isFading(); }, 2000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(playlist.isNull());
    EXPECT_EQ(shell->shownScreen()->objectName(), QStringLiteral("effectsScreen"));
    // Once the fade ends, the incoming screen no longer has a graphics effect.
    EXPECT_EQ(shell->shownScreen()->graphicsEffect(), nullptr);
}

// Changes to mic volume, the local node name and the logo scale leave the build count alone. A
// program setting change and a channel activation each rebuild exactly once.
TEST_F(DesktopShellTest, OnlyTheWatchedValuesRebuildTheShell)
{
    makeShell();
    const int built = shell->buildCount();
    BroadcastVmState louder = broadcast().state();
    louder.micVolume = 0.3;
    broadcast().setState(louder);
    LocalCameraVmState renamed = camera().state();
    renamed.localNodeName = "elsewhere";
    renamed.programFx.logoScale = 0.5;
    camera().setState(renamed);
    EXPECT_EQ(shell->buildCount(), built);

    setProgram(false, ProgramCaptureTarget::production, ProgramAspect::square1x1);
    EXPECT_EQ(shell->buildCount(), built + 1);
    setChannelActive(true);
    EXPECT_EQ(shell->buildCount(), built + 2);
}

// Each case starts program video at one size and then activates the channel. A production or
// app-screen tap must appear with exactly the started size, and every frame sent must match it.
// The device-screen target and the case with video out off start no tap and send no frames.
TEST_F(DesktopShellTest, TheTapThatRunsFollowsTheTargetAndTakesTheSizeProgramVideoStartedWith)
{
    struct Case {
        bool videoOut;
        ProgramCaptureTarget target;
        ProgramAspect aspect;
        // What program video was started with.
        QSize programVideo;
        QSize production;
        QSize appScreen;
    };
    const std::vector<Case> cases{
        {true, ProgramCaptureTarget::production, ProgramAspect::landscape16x9, {1280, 720}, {1280, 720}, {}},
        {true, ProgramCaptureTarget::production, ProgramAspect::portrait9x16, {720, 1280}, {720, 1280}, {}},
        {true, ProgramCaptureTarget::production, ProgramAspect::square1x1, {720, 720}, {720, 720}, {}},
        // The host keeps only frames of the size it started with, whatever the aspect says now.
        {true, ProgramCaptureTarget::production, ProgramAspect::portrait9x16, {1280, 720}, {1280, 720}, {}},
        {true, ProgramCaptureTarget::appScreen, ProgramAspect::square1x1, {1280, 720}, {}, {1280, 720}},
        {true, ProgramCaptureTarget::appScreen, ProgramAspect::square1x1, {720, 720}, {}, {720, 720}},
        {true, ProgramCaptureTarget::deviceScreen, ProgramAspect::landscape16x9, {1280, 720}, {}, {}},
        {false, ProgramCaptureTarget::production, ProgramAspect::landscape16x9, {1280, 720}, {}, {}},
    };
    for (const Case& check : cases) {
        makeShell();
        host.clearCalls();
        setProgram(check.videoOut, check.target, check.aspect);
        // Program video is started with its size before the channel goes active, so the tap can
        // take that size from the start.
        launch(broadcastBridge.startProgramVideo(check.programVideo.width(), check.programVideo.height()));
        setChannelActive(true);
        // The production size wins when valid. When neither size is valid no tap is expected, so
        // the test just waits 300 ms and then checks that nothing was sent.
        const QSize wanted = check.production.isValid() ? check.production : check.appScreen;
        if (wanted.isValid())
            ASSERT_TRUE(waitUntil([&]() { return framesSent().size() >= 2; }, 3000)) << wanted.width();
        else
            pumpEvents(300);
        EXPECT_EQ(shell->productionTapSize(), check.production);
        EXPECT_EQ(shell->appScreenTapSize(), check.appScreen);
        EXPECT_EQ(shell->productionTap() != nullptr, check.production.isValid());
        EXPECT_EQ(shell->appScreenTap() != nullptr, check.appScreen.isValid());
        const auto frames = framesSent();
        if (!wanted.isValid()) {
            EXPECT_TRUE(frames.empty()) << frames.size();
        } else {
            ASSERT_FALSE(frames.empty());
            for (const auto& frame : frames)
                EXPECT_EQ(QSize(frameWidth(frame), frameHeight(frame)), wanted);
        }
        // Deactivating, stopping and destroying the shell before the next case keeps one case's
        // tap from sending frames into the next; clearCalls at the top discards calls from
        // building the shell.
        setChannelActive(false);
        launch(broadcastBridge.stopProgramVideo());
        shell.reset();
    }
}

TEST_F(DesktopShellTest, WithoutTheNativeStackNoTapStarts)
{
    // The bridge is built with false as its second argument, which this test treats as the bridge
    // without the native stack. Even with the channel active and video out on, no tap starts.
    BroadcastBridge unsupported(&host.appMessenger(), false);
    shell = std::make_unique<DesktopShell>(providers, DesktopShell::Bridges{audio, unsupported}, nullptr, []() {});
    shell->resize(1280, 720);
    shell->show();
    setProgram(true, ProgramCaptureTarget::production, ProgramAspect::landscape16x9);
    launch(unsupported.startProgramVideo(1280, 720));
    setChannelActive(true);
    pumpEvents(300);
    EXPECT_EQ(shell->productionTap(), nullptr);
    EXPECT_TRUE(framesSent().empty());
}

// On playlist with a production tap running, the console stays mounted and visible beneath the
// shown screen.
TEST_F(DesktopShellTest, StoppingTheChannelStopsTheTapAndUnmountsTheHiddenConsoleAndTheAspectNeverResizesIt)
{
    makeShell();
    choose(NavId::playlist);
    goLiveWithVideo(ProgramCaptureTarget::production);
    ASSERT_TRUE(waitUntil([&]() { return shell->productionTap() != nullptr; }, 1000));
    // Kept alive beneath the shown screen.
    ASSERT_NE(shell->liveScreen(), nullptr);
    EXPECT_TRUE(shell->liveScreen()->isVisible());
    EXPECT_EQ(shell->shownScreen()->objectName(), QStringLiteral("playlistScreen"));
    ASSERT_TRUE(waitUntil([&]() { return framesSent().size() >= 3; }, 5000));

    // Switching to portrait does not resize the running tap; its size and the frames keep the 1280
    // px width they started with.
    setProgram(true, ProgramCaptureTarget::production, ProgramAspect::portrait9x16);
    pumpEvents(200);
    EXPECT_EQ(shell->productionTapSize(), QSize(1280, 720));
    EXPECT_EQ(frameWidth(framesSent().back()), 1280);

    QPointer<ProgramFrameTap> tap = shell->productionTap();
    setChannelActive(false);
    // Within one frame.
    pumpEvents(ProgramFrameTap::kPeriodMs);
    EXPECT_EQ(shell->productionTap(), nullptr);
    EXPECT_TRUE(tap.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->liveScreen(), nullptr);
    // No frame arrives in the 200 ms after the stop.
    const std::size_t sent = framesSent().size();
    pumpEvents(200);
    EXPECT_EQ(framesSent().size(), sent);
}

// The console pointer stays the same through the start and end of a keep-alive on live, so the
// console is not remade.
TEST_F(DesktopShellTest, KeepAliveMovesTheShownScreenAndTheConsoleInsteadOfMakingThemAnew)
{
    makeShell();
    QPointer<QWidget> console = shell->liveScreen();
    goLiveWithVideo(ProgramCaptureTarget::production);
    ASSERT_TRUE(waitUntil([&]() { return shell->productionTap() != nullptr; }, 1000));
    EXPECT_EQ(shell->liveScreen(), console.data()) << "the console stays when its keep-alive starts";
    setChannelActive(false);
    pumpEvents(100);
    EXPECT_EQ(shell->liveScreen(), console.data()) << "and when it ends on the live destination";

    choose(NavId::playlist);
    QPointer<QWidget> playlist = shell->shownScreen();
    // Typed text, focus and a child dialog of the playlist screen all survive a keep-alive cycle;
    // they would be lost if the screen were made anew.
    auto* search = playlist->findChild<SearchField*>(QStringLiteral("songSearchField"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    typeText(search, QStringLiteral("abba"));
    // The dialog is parented to the playlist screen and would be deleted along with it, so its
    // survival shows it is the same widget.
    QPointer<QDialog> dialog = new QDialog(playlist);
    dialog->show();

    // Channels that ended by themselves took program video down with them: going live again
    // asks for it anew.
    goLiveWithVideo(ProgramCaptureTarget::production);
    ASSERT_TRUE(waitUntil([&]() { return shell->productionTap() != nullptr; }, 1000));
    ASSERT_NE(shell->liveScreen(), nullptr);
    setChannelActive(false);
    ASSERT_TRUE(waitUntil([&]() { return shell->productionTap() == nullptr; }, 1000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(shell->shownScreen(), playlist.data());
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(search->text(), QStringLiteral("abba"));
}

// The fake audio bridge starts the preview once per shell. It is stopped at removal only when the
// start answered true: one stop for true, none for false.
TEST_F(DesktopShellTest, HoldsOneMicrophonePreviewReferenceFromItsFirstFrameAndGivesBackOnlyAHeldOne)
{
    struct Case {
        bool answer;
        int stopsAtRemoval;
    };
    for (const Case& check : {Case{true, 1}, Case{false, 0}}) {
        audio.starts = 0;
        audio.stops = 0;
        audio.answer = check.answer;
        makeShell();
        ASSERT_TRUE(waitUntil([&]() { return audio.starts == 1; }));
        pumpEvents(20);
        EXPECT_EQ(shell->holdsMicPreview(), check.answer);
        shell.reset();
        pumpEvents(20);
        EXPECT_EQ(audio.stops, check.stopsAtRemoval) << check.answer;
        EXPECT_EQ(audio.starts, 1);
    }
}

// holdStarts keeps the start pending until complete is called. Completing it after the shell is
// gone must trigger the stop at once.
TEST_F(DesktopShellTest, AReferenceThatArrivesAfterRemovalIsGivenBackAtOnce)
{
    audio.holdStarts = true;
    makeShell();
    ASSERT_TRUE(waitUntil([&]() { return audio.starts == 1; }));
    shell.reset();
    EXPECT_EQ(audio.stops, 0);
    audio.heldStarts.front()->complete();
    ASSERT_TRUE(waitUntil([&]() { return audio.stops == 1; }));
}

// The signal is invoked directly for inactive, hidden and then active. Only the final change to
// active adds a resume, so the count rises by exactly 1.
TEST_F(DesktopShellTest, BecomingTheActiveApplicationAsksForAReconcile)
{
    makeShell();
    const int before = resumes;
    for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive})
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection, Q_ARG(Qt::ApplicationState, state));
    EXPECT_EQ(resumes, before + 1);
}

// Each case rebuilds the shell, opens the console menu, picks a tab in its secondary stack, and
// clicks a named button. The shell must then select the matching destination, show the pane with
// that item selected, and close the menu sheet.
TEST_F(DesktopShellTest, TheConsolesActionsSwitchDestinations)
{
    struct Case {
        int menuTab;
        QString button;
        NavId destination;
    };
    for (const Case& check : {Case{1, QStringLiteral("radioOpenRadio"), NavId::radio},
                              Case{1, QStringLiteral("radioOpenPlaylist"), NavId::playlist},
                              Case{1, QStringLiteral("openPlaylistButton"), NavId::playlist},
                              Case{1, QStringLiteral("deckOpenSoundPads"), NavId::soundPads},
                              Case{2, QStringLiteral("recordFiles"), NavId::record}}) {
        makeShell();
        // The console reaches the other destinations through its menu sheet.
        auto* console = qobject_cast<LiveVideoScreen*>(shell->liveScreen());
        ASSERT_NE(console, nullptr);
        console->openMenu();
        pumpEvents(20);
        auto* menu = shell->findChild<QWidget*>(QStringLiteral("liveMenuSheet"));
        ASSERT_NE(menu, nullptr);
        auto* stack = menu->findChild<SecondaryStack*>();
        ASSERT_NE(stack, nullptr);
        stack->setTab(check.menuTab);
        pumpEvents(20);
        auto* button = menu->findChild<QWidget*>(check.button);
        ASSERT_NE(button, nullptr) << check.button.toStdString();
        clickWidget(button);
        pumpEvents(20);
        EXPECT_EQ(shell->selected(), check.destination) << check.button.toStdString();
        ASSERT_NE(shell->pane(), nullptr);
        EXPECT_TRUE(shell->pane()->item(check.destination)->isSelected());
        EXPECT_EQ(shell->findChild<QWidget*>(QStringLiteral("liveMenuSheet")), nullptr) << "the menu closed";
    }
}

}  // namespace
}  // namespace vlm::app::testing
