/*
 * Checks the director console of the live screen: the transport rail's main button and toggles,
 * the mode card's destination chips, the program monitor's caption, graphic editing and chrome
 * placement, and the role setup layout. Each fixture test starts as main with one camera and no
 * channels. The helpers add channels or force a channel's runtime state through the broadcast view
 * model, and the tests then build the console with makeConsole, pump events and read widgets and
 * view-model state back. Some cases call TransportRail, ProgramMonitor::captionOf,
 * ProgramMonitor::placeChrome or RoleSetup directly, without a console.
 */
#include "live_console_fixture.h"
#include "views/screens/live/console/broadcast_mode_card.h"
#include "views/screens/live/console/channel_chip.h"
#include "views/screens/live/console/destinations_bar.h"
#include "views/screens/live/console/live_pane_header.h"
#include "views/screens/live/console/option_toggle.h"
#include "views/screens/live/console/program_info_chip.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/console/role_setup.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/widgets/toggle_switch.h"

#include "console_colours.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include "viewmodels/recording_view_model.h"

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class DirectorConsoleTest : public LiveConsoleFixture {
protected:
    // Every test starts with one camera as main and no channels, so the destination chips show
    // only the channels the test itself adds.
    void SetUp() override
    {
        LiveConsoleFixture::SetUp();
        beMainWithCameras(1);
        removeAllChannels();
    }

    // Returns the new channel's id, or an empty string when the add yields none. It also sets a
    // loopback rtmp server URL and a stream key, so the channel counts as set up unless a test
    // changes them. The pump lets the console pick up the change before the caller reads it.
    QString addChannel(const QString& name, bool enabled)
    {
        const QString id = broadcast().addChannel(name).value_or(QString());
        broadcast().setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        broadcast().setStreamKey(QStringLiteral("k"));
        if (!enabled)
            launch(broadcast().setChannelEnabled(id, false));
        pumpEvents(10);
        return id;
    }

    // Copies the published state and replaces one channel's runtime with a fresh ChannelRuntime
    // that has only its state set, so any other runtime fields go back to their defaults.
    // Publishing the copy is what the console reacts to.
    void setRuntime(const QString& channelId, BroadcastState state)
    {
        BroadcastVmState next = broadcast().state();
        ChannelRuntime runtime;
        runtime.state = state;
        next.runtimes.set(channelId, runtime);
        broadcast().setState(next);
        pumpEvents(10);
    }

    // Dereferences the screen's console without a check, so it is only usable after makeConsole
    // has built the screen.
    DirectorConsole& director() { return *screen->directorConsole(); }
};

TEST_F(DirectorConsoleTest, TheRailsButtonFollowsTheFirstStateThatApplies)
{
    using Mode = TransportRail::Mode;
    struct Case {
        const char* name;
        TransportRailValues values;
        Mode mode;
        QString text;
    };
    const auto values = [](int live, bool reconnecting, bool connecting, bool noEnabled) {
        TransportRailValues rail;
        rail.liveCount = live;
        rail.isReconnecting = reconnecting;
        rail.isConnecting = connecting;
        rail.noEnabledChannel = noEnabled;
        return rail;
    };
    // The cases are ordered by priority, each setting the flags that a higher-ranked mode would
    // need. With two live channels, END LIVE wins even though reconnecting and connecting are set.
    // Reconnecting beats connecting, and connecting beats having no enabled channel. Only when
    // every flag is clear does the button read New Livestream.
    const std::vector<Case> cases{
        {"two live", values(2, true, true, false), Mode::endLive, QStringLiteral("END LIVE (2)")},
        {"reconnecting wins over connecting", values(0, true, true, false), Mode::reconnecting, QStringLiteral("Reconnecting…")},
        {"connecting", values(0, false, true, true), Mode::connecting, QStringLiteral("CONNECTING — CANCEL")},
        {"nothing enabled", values(0, false, false, true), Mode::setUpLive, QStringLiteral("SET UP LIVE")},
        {"ready", values(0, false, false, false), Mode::newLivestream, QStringLiteral("New Livestream")},
    };
    // One rail is reused for all cases, so each mode must follow from the latest values alone and
    // not from what the rail showed before.
    TransportRail rail;
    for (const Case& check : cases) {
        rail.setValues(check.values);
        EXPECT_EQ(rail.mode(), check.mode) << check.name;
        EXPECT_EQ(rail.mainButton()->text(), check.text) << check.name;
    }
}

TEST_F(DirectorConsoleTest, WithoutChannelsEveryWayOutOpensTheRadioSheet)
{
    makeConsole(1280);
    // Clears the host's record after the console is built, so the final check sees only the calls
    // the three clicks might have made.
    host.clearCalls();
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("SET UP LIVE"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("No destination"));
    EXPECT_TRUE(director().modeCard()->destinations()->chips().empty());
    EXPECT_EQ(director().modeCard()->destinations()->manageButton()->text(), QStringLiteral("Add a server"));
    for (QAbstractButton* way : std::initializer_list<QAbstractButton*>{
             director().rail()->mainButton(), director().modeCard()->modeRow(), director().modeCard()->destinations()->manageButton()}) {
        way->click();
        pumpEvents(30);
        QWidget* sheet = screen->window()->findChild<QWidget*>(QStringLiteral("liveRadioSheet"));
        ASSERT_NE(sheet, nullptr) << way->objectName().toStdString();
        // Deletes the sheet so the next click must open a new one, instead of findChild finding
        // the sheet left by the previous click.
        delete sheet;
        pumpEvents(10);
    }
    EXPECT_FALSE(broadcast().state().anyActive()) << "nothing went live";
    // The failure message is streamed only when the expectation fails, so front() is reached only
    // when the list has an entry.
    EXPECT_TRUE(broadcastCalls().empty()) << broadcastCalls().front();
}

// Two disabled channels still get a chip each, with no state colour. Once the first is enabled and
// marked live, the rail, the header badge, the on-air chip and the first chip switch to live,
// while the second chip stays uncoloured.
TEST_F(DirectorConsoleTest, DisabledChannelsShowTheirChipsAndLiveOnesLockStreamVideo)
{
    const QString first = addChannel(QStringLiteral("Alpha"), false);
    const QString second = addChannel(QStringLiteral("Beta"), false);
    makeConsole(1280);
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("SET UP LIVE"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("No destination"));
    std::vector<ChannelChip*> chips = director().modeCard()->destinations()->chips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_FALSE(chips[0]->stateColor().has_value());

    launch(broadcast().setChannelEnabled(first, true));
    pumpEvents(20);
    setRuntime(first, BroadcastState::live);
    EXPECT_EQ(director().rail()->mainButton()->text(), QStringLiteral("END LIVE (1)"));
    EXPECT_EQ(director().modeCard()->modeText(), QStringLiteral("Livestreaming"));
    EXPECT_EQ(director().header()->badgeText(), QStringLiteral("LIVE"));
    ASSERT_FALSE(director().programMonitor()->onAirChip()->isHidden());
    EXPECT_EQ(director().programMonitor()->onAirChip()->label(), QStringLiteral("ON AIR · 1"));
    chips = director().modeCard()->destinations()->chips();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0]->stateColor().value_or(Qt::black).rgb(), QColor::fromRgba(kConsoleRed).rgb());
    EXPECT_FALSE(chips[1]->stateColor().has_value());

    OptionToggle* video = director().rail()->videoToggle();
    EXPECT_FALSE(video->isActionEnabled());
    EXPECT_EQ(video->subtitle(), QStringLiteral("Locked while live"));
    // Reads the value before the click, because the locked toggle must leave it as it was rather
    // than flip it.
    const bool before = camera().state().programFx.videoOutEnabled;
    video->switchControl()->click();
    pumpEvents(10);
    EXPECT_EQ(camera().state().programFx.videoOutEnabled, before);
    Q_UNUSED(second);
}

TEST_F(DirectorConsoleTest, AnEnabledChannelWithoutServerOrKeyLooksNotSetUp)
{
    struct Case {
        const char* name;
        QString serverUrl;
        QString streamKey;
        bool isSetUp;
    };
    // A server URL or key made only of whitespace counts as missing, and a server that is not rtmp
    // counts as not set up. Every case but the first turns the chip orange, adds the suffix to its
    // accessible name and changes the mode text.
    const std::vector<Case> cases{
        {"both set", QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("k"), true},
        {"neither", QString(), QString(), false},
        {"no key", QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral(" \n"), false},
        {"no server", QStringLiteral("  "), QStringLiteral("k"), false},
        {"not rtmp", QStringLiteral("http://127.0.0.1/live"), QStringLiteral("k"), false},
    };
    const QString id = addChannel(QStringLiteral("Main"), true);
    makeConsole(1280);
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        // Each case selects the channel again and then sets both values, so no case inherits the
        // server or key of the case before it.
        broadcast().setActiveChannel(id);
        broadcast().setServerUrl(check.serverUrl);
        broadcast().setStreamKey(check.streamKey);
        pumpEvents(20);
        const std::vector<ChannelChip*> chips = director().modeCard()->destinations()->chips();
        ASSERT_EQ(chips.size(), 1u);
        EXPECT_EQ(chips[0]->stateColor().value_or(Qt::black).rgb(),
                  QColor::fromRgba(check.isSetUp ? kConsoleGreen : kConsoleOrange).rgb());
        EXPECT_EQ(chips[0]->accessibleName(),
                  check.isSetUp ? QStringLiteral("Main") : QStringLiteral("Main — Not set up"));
        EXPECT_EQ(director().modeCard()->modeText(), check.isSetUp ? QStringLiteral("Livestreaming") : QStringLiteral("Not set up"));
    }
}

// Each toggle shows only what its view model publishes. The click changes the view-model state at
// once, as the check before the pump shows, but the toggle's value follows only after events are
// pumped.
TEST_F(DirectorConsoleTest, SwitchesShowOnlyWhatTheViewModelsPublish)
{
    makeConsole(1280);
    OptionToggle* fade = director().rail()->fadeToggle();
    EXPECT_FALSE(fade->value());
    fade->switchControl()->click();
    EXPECT_TRUE(camera().state().programFx.fadeToBlack);
    pumpEvents(10);
    EXPECT_TRUE(fade->value());

    OptionToggle* mic = director().rail()->micToggle();
    EXPECT_TRUE(mic->value()) << "the mic goes out unless muted";
    mic->switchControl()->click();
    EXPECT_TRUE(broadcast().state().isMicMuted);
    pumpEvents(10);
    EXPECT_FALSE(mic->value());

    // With 65 elapsed seconds the label shows minutes and seconds, 01:05, and the header badge
    // switches to REC.
    RecordingVmState recording;
    recording.isRecording = true;
    recording.elapsedSeconds = 65;
    providers.read<RecordingViewModel>().setState(recording);
    pumpEvents(10);
    EXPECT_EQ(director().rail()->recordingToggle()->label(), QStringLiteral("Local recording · 01:05"));
    EXPECT_EQ(director().header()->badgeText(), QStringLiteral("REC"));
}

TEST_F(DirectorConsoleTest, TheCaptionSaysWhatIsOnProgram)
{
    struct Case {
        const char* name;
        std::string imagePath;
        bool withCamera;
        bool anyActive;
        QString text;
    };
    // The caption is chosen in priority order: a program image path comes first, then a program
    // camera. With neither, the text depends on whether any channel is active.
    const std::vector<Case> cases{
        {"a program image wins", "/tmp/still.png", true, false, QStringLiteral("Program image")},
        {"the program camera", "", true, false, QStringLiteral("Camera 1")},
        {"nothing while live", "", false, true, QStringLiteral("No program output")},
        {"nothing while idle", "", false, false, QStringLiteral("Tap to set the program source")},
    };
    for (const Case& check : cases) {
        LocalCameraVmState state = camera().state();
        state.programFx.programImagePath = check.imagePath;
        // Putting the local node on program stands for a camera on program, and the caption names
        // it as Camera 1.
        state.programNodeId = check.withCamera ? std::optional<std::string>(state.localNodeId) : std::nullopt;
        EXPECT_EQ(ProgramMonitor::captionOf(state, check.anyActive).text, check.text) << check.name;
    }
}

using GraphicKind = ProgramLayoutPass::OverlayKind;

// Returns the box of the first overlay of the given kind, or nullopt while the monitor draws none
// of that kind.
std::optional<QRectF> overlayOn(const StudioMonitor& monitor, GraphicKind kind)
{
    for (const ProgramLayoutPass::OverlayBox& overlay : monitor.overlayBoxes()) {
        if (overlay.kind == kind)
            return overlay.box;
    }
    return std::nullopt;
}

// A point of the monitor's picture that no graphic covers, away from its edges.
std::optional<QPointF> emptySpot(const StudioMonitor& monitor)
{
    // Scans the picture row by row in 5% steps, from 20% up to just under 85% of its width and
    // height. It returns the first point whose 16 by 16 square around it touches no overlay box,
    // or nullopt when every candidate is covered. For a 640 by 360 picture at the origin, the
    // first candidate is (128, 72).
    const QRectF box = monitor.pictureBox();
    const auto overlays = monitor.overlayBoxes();
    for (double y = 0.2; y < 0.85; y += 0.05)
        for (double x = 0.2; x < 0.85; x += 0.05) {
            const QPointF point(box.left() + box.width() * x, box.top() + box.height() * y);
            const QRectF clear(point - QPointF(8, 8), QSizeF(16, 16));
            if (std::none_of(overlays.begin(), overlays.end(), [&](const auto& overlay) { return overlay.box.intersects(clear); }))
                return point;
        }
    return std::nullopt;
}

// sendEvent delivers the event synchronously, so the monitor has handled it by the time this
// returns. The global position is mapped from the local one so both agree.
void sendMouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// For each graphic kind, the test shows the graphic, drags it from its centre and checks that only
// its offsets moved, with no picker request. It then turns the wheel one notch down over the
// graphic's new place and checks that only the scale dropped.
TEST_F(DirectorConsoleTest, DragsAndTheWheelOnTheConsolesMonitorMoveAndSizeTheGraphicsAndTapsElsewhereAskForThePicker)
{
    struct Placement {
        double x;
        double y;
        double scale;
    };
    struct Case {
        const char* name;
        GraphicKind kind;
        std::function<void(ProgramFx&)> show;
        std::function<Placement(const ProgramFx&)> placement;
        // Wheel pixels per unit of scale.
        double wheelPixels;
    };
    ProgramLowerThird host;
    host.id = "host";
    host.title = "Host name";
    host.shown = true;
    const std::vector<Case> cases{
        {"logo", GraphicKind::logo, [](ProgramFx& fx) { fx.logoEnabled = true; },
         [](const ProgramFx& fx) { return Placement{fx.logoOffsetX, fx.logoOffsetY, fx.logoScale}; }, 1000},
        {"scoreboard", GraphicKind::scoreboard, [](ProgramFx& fx) { fx.scoreboardEnabled = true; },
         [](const ProgramFx& fx) { return Placement{fx.scoreboardOffsetX, fx.scoreboardOffsetY, fx.scoreboardScale}; }, 600},
        {"lower third", GraphicKind::lowerThird, [&](ProgramFx& fx) { fx.lowerThirds = {host}; },
         [](const ProgramFx& fx) {
             // Returns 9 for every field when the lower third is missing, so the expectations fail
             // instead of indexing an empty list.
             return fx.lowerThirds.empty() ? Placement{9, 9, 9}
                                           : Placement{fx.lowerThirds[0].offsetX, fx.lowerThirds[0].offsetY, fx.lowerThirds[0].scale};
         },
         600},
    };
    makeConsole(1280);
    ProgramMonitor* programMonitor = director().programMonitor();
    StudioMonitor& monitor = *programMonitor->monitor();
    int pickers = 0;
    // Counts picker requests. It must stay at zero through every drag and wheel, and become one
    // only after the final tap.
    QObject::connect(programMonitor, &ProgramMonitor::assignProgramSourceRequested, [&pickers]() { ++pickers; });
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        ProgramFx fx;
        check.show(fx);
        camera().setProgramFx(fx);
        // The new ProgramFx reaches the monitor asynchronously, so the test waits up to 5000 ms
        // for the overlay to appear.
        ASSERT_TRUE(waitUntil([&]() { return overlayOn(monitor, check.kind).has_value(); }, 5000));
        const QRectF box = monitor.pictureBox();
        const QRectF overlay = *overlayOn(monitor, check.kind);
        const Placement before = check.placement(camera().state().programFx);
        // Towards the picture's middle, so no offset stops at an edge.
        const QPointF by(overlay.center().x() < box.center().x() ? 60 : -60, overlay.center().y() < box.center().y() ? 30 : -30);
        const QPointF start = overlay.center();
        sendMouse(monitor, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(monitor, QEvent::MouseMove, start + by / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(monitor, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
        sendMouse(monitor, QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
        pumpEvents(20);
        const Placement dragged = check.placement(camera().state().programFx);
        // The offset moves by twice the dragged share of the picture. For example, 60 px across a
        // 640 px wide picture gives 2 * 60 / 640 = 0.1875.
        EXPECT_NEAR(dragged.x, before.x + 2 * by.x() / box.width(), 1e-6);
        EXPECT_NEAR(dragged.y, before.y + 2 * by.y() / box.height(), 1e-6);
        EXPECT_DOUBLE_EQ(dragged.scale, before.scale);
        EXPECT_EQ(pickers, 0) << "a drag is no tap";

        // One notch down over where the graphic went: 60 pixels off its scale.
        ASSERT_TRUE(waitUntil([&]() { return overlayOn(monitor, check.kind)->center() != overlay.center(); }, 5000));
        const QPointF moved = overlayOn(monitor, check.kind)->center();
        QWheelEvent wheel(moved, monitor.mapToGlobal(moved), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&monitor, &wheel);
        pumpEvents(20);
        // The notch takes 60 / wheelPixels off the scale: 60 / 1000 = 0.06 for the logo and 60 /
        // 600 = 0.1 for the scoreboard and the lower third.
        EXPECT_NEAR(check.placement(camera().state().programFx).scale, before.scale - 60 / check.wheelPixels, 1e-6);
    }

    // A tap where no graphic is still asks for the program source.
    const std::optional<QPointF> empty = emptySpot(monitor);
    ASSERT_TRUE(empty);
    const ProgramFx before = camera().state().programFx;
    sendMouse(monitor, QEvent::MouseButtonPress, *empty, Qt::LeftButton, Qt::LeftButton);
    sendMouse(monitor, QEvent::MouseButtonRelease, *empty, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(pickers, 1);
    // The tap must leave every ProgramFx field as it was, so it only asks for the picker.
    EXPECT_EQ(camera().state().programFx, before);
}

TEST_F(DirectorConsoleTest, TheMonitorsCaptionAndChipsKeepClearOfTheGraphicsAndOfEachOther)
{
    // A live channel makes the on-air chip show, so all three chrome widgets exist to be checked.
    const QString channel = addChannel(QStringLiteral("Alpha"), true);
    setRuntime(channel, BroadcastState::live);
    makeConsole(1280);
    ProgramFx fx;
    fx.scoreboardEnabled = true;
    fx.teamAName = "Lions of the northern valley";
    fx.teamBName = "Tigers of the southern coast";
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking news";
    fx.clockMode = ProgramClockMode::clock;
    ProgramLowerThird host;
    host.id = "host";
    host.title = "Host name";
    host.shown = true;
    fx.lowerThirds = {host};
    camera().setProgramFx(fx);
    ProgramMonitor& programMonitor = *director().programMonitor();
    // The lower third, the scoreboard, the clock and the ticker.
    ASSERT_TRUE(waitUntil([&]() { return programMonitor.graphicAreas().size() == 4; }, 5000));
    pumpEvents(20);
    const QRect box = programMonitor.monitor()->pictureBox().toAlignedRect();
    const std::vector<QRect> graphics = programMonitor.graphicAreas();
    std::vector<std::pair<const char*, QWidget*>> chrome{{"caption", programMonitor.caption()},
                                                         {"aspect chip", programMonitor.aspectChip()},
                                                         {"on-air chip", programMonitor.onAirChip()}};
    for (const auto& [name, widget] : chrome) {
        SCOPED_TRACE(name);
        // Each chrome widget must be visible, lie inside the picture box, overlap no graphic area
        // and overlap no other chrome widget.
        ASSERT_TRUE(widget->isVisible());
        EXPECT_TRUE(box.contains(widget->geometry()));
        for (const QRect& graphic : graphics)
            EXPECT_FALSE(widget->geometry().intersects(graphic));
        for (const auto& [other, otherWidget] : chrome) {
            if (otherWidget != widget)
                EXPECT_FALSE(widget->geometry().intersects(otherWidget->geometry())) << other;
        }
    }
}

TEST(ProgramMonitorChrome, TheCaptionRisesAndTheChipsSinkPastWhatTheyMeetWhileTheBoxHasRoom)
{
    // The box is 640 by 360, the caption is 40 high and the chips are 100 by 22. The caption spans
    // the full width, with its bottom at captionBottom. The chips sit at x 530 (640 - 100 - 10),
    // with their top at chipsTop.
    const QRect box(0, 0, 640, 360);
    const QSize chips(100, 22);
    const QRect ticker(0, 345, 640, 15);
    const QRect lowerThird(0, 280, 300, 64);
    const QRect scoreboard(100, 0, 500, 50);
    // The caption rises to just above the highest region it meets from below: the ticker at 345
    // gives a bottom of 344, and the lower third at 280 gives 279. The chips sink past what covers
    // them: the wide scoreboard ends at 49 and the clock under it spans 56 to 79, so the chips go
    // to 86. When there is no room, as with a full-box picture or chips pushed onto the caption at
    // 306, both keep their defaults.
    const struct {
        const char* name;
        std::vector<QRect> taken;
        int captionBottom;
        int chipsTop;
    } cases[] = {
        {"nothing", {}, 359, 10},
        {"a ticker", {ticker}, 344, 10},
        {"a caption over the ticker", {ticker, lowerThird}, 279, 10},
        {"a scoreboard away from the chips", {QRect(220, 0, 200, 50)}, 359, 10},
        {"a wide scoreboard and a clock under it", {scoreboard, QRect(560, 56, 70, 24)}, 359, 86},
        {"a picture over everything", {box}, 359, 10},
        {"the chips pushed down to the caption", {QRect(500, 0, 140, 300)}, 359, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramMonitor::ChromePlaces places = ProgramMonitor::placeChrome(box, 40, chips, c.taken);
        EXPECT_EQ(places.caption, QRect(0, c.captionBottom - 39, 640, 40));
        EXPECT_EQ(places.chips, QRect(QPoint(530, c.chipsTop), chips));
    }
}

TEST_F(DirectorConsoleTest, RoleSetupStacksBelow560)
{
    RoleSetup setup;
    // The side-by-side layout starts at exactly 560 px: 559 and narrower stack. The checks confirm
    // the main button comes first, to the left when side by side and above when stacked.
    for (const auto& [width, sideBySide] : std::vector<std::pair<int, bool>>{{559, false}, {560, true}, {900, true}, {300, false}}) {
        setup.resize(width, 120);
        setup.show();
        pumpEvents(5);
        EXPECT_EQ(setup.isSideBySide(), sideBySide) << width;
        const QPoint main = setup.mainButton()->geometry().topLeft();
        const QPoint cameras = setup.camerasButton()->geometry().topLeft();
        if (sideBySide)
            EXPECT_LT(main.x(), cameras.x()) << width;
        else
            EXPECT_LT(main.y(), cameras.y()) << width;
    }
}

}  // namespace
}  // namespace vlm::app::testing
