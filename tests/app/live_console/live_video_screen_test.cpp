/*
 * Drives LiveVideoScreen through the live console fixture and checks the layout, keyboard
 * shortcuts, camera notices and role-dependent panes. Each test first sets the camera view model,
 * usually through beMainWithCameras, and only then builds the screen with makeConsole. It then
 * resizes the screen, sends it events or changes its state again. Results are read back from the
 * camera view model's state or from the widgets the screen exposes.
 */
#include "live_console_fixture.h"
#include "views/screens/live/console/cut_list.h"
#include "views/screens/live/console/live_pane_header.h"
#include "views/screens/live/console/mini_meter.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

class LiveVideoScreenTest : public LiveConsoleFixture {};

// A meter level is set before the resize; the later peak check shows that the same meter kept its
// state when the panes moved.
TEST_F(LiveVideoScreenTest, PanesStandSideBySideFrom900AndMoveWithoutBeingMadeAnew)
{
    beMainWithCameras(1);
    LiveVideoScreen& console = makeConsole(900);
    EXPECT_TRUE(console.isWide());
    DirectorConsole* director = console.directorConsole();
    QWidget* sources = console.sourcesPane();
    MiniMeter* meter = director->header()->meter();
    meter->setLevel(0.9);
    // A y above -1 means the sources pane's top is not above the console's top; its x being left
    // of the director's x means it stands to the left.
    EXPECT_GT(sources->mapTo(&console, QPoint(0, 0)).y(), -1);
    EXPECT_LT(sources->mapTo(&console, QPoint(0, 0)).x(), director->mapTo(&console, QPoint(0, 0)).x());

    console.resize(899, 720);
    pumpEvents(20);
    EXPECT_FALSE(console.isWide());
    // The same pointers after the resize show that the layout change moves the existing panes
    // rather than building new ones.
    EXPECT_EQ(console.directorConsole(), director);
    EXPECT_EQ(console.sourcesPane(), sources);
    EXPECT_EQ(director->header()->meter(), meter);
    // Stacked: the console above the sources, both across the width.
    EXPECT_LT(director->mapTo(&console, QPoint(0, 0)).y(), sources->mapTo(&console, QPoint(0, 0)).y());
    // Within one pixel, to allow for rounding when the width is split.
    EXPECT_NEAR(director->width(), sources->width(), 1);
    EXPECT_DOUBLE_EQ(meter->heldPeak(), 0.9) << "the meter kept its peak";

    console.resize(900, 720);
    pumpEvents(20);
    EXPECT_TRUE(console.isWide());
    EXPECT_EQ(console.directorConsole(), director);
}

// At 560 px tall the monitor keeps at least its minimum height, so the content is taller than the
// window and needs scrolling.
TEST_F(LiveVideoScreenTest, AShortWindowKeepsTheMonitorTallAndScrollsToTheToolbar)
{
    beMainWithCameras(1);
    LiveVideoScreen& console = makeConsole(1280, 560);
    ProgramMonitor* monitor = console.directorConsole()->programMonitor();
    EXPECT_GE(monitor->height(), ProgramMonitor::kMinimumHeight);
    // The director's parent is expected to be a scroll area's viewport; if the nesting changes the
    // cast gives null and the assert fails.
    auto* scroll = qobject_cast<QScrollArea*>(console.directorConsole()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the toolbar is reached by scrolling";
}

TEST_F(LiveVideoScreenTest, MainRowDigitsCutTheirCameraAndNothingElseDoes)
{
    beMainWithCameras(3);
    LiveVideoScreen& console = makeConsole(1280);
    // makeConsole leaves the focus on the console, which the shortcut cases need.
    ASSERT_TRUE(console.hasFocus());
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::string activeAfter;
    };
    // Three cameras: digits 2 and 3 select them, while 4 is past the list, 0 matches none, and the
    // keypad or Control modifiers are refused.
    const std::vector<Case> cases{
        {"3 cuts the third camera", Qt::Key_3, Qt::NoModifier, "cam3"},
        {"2 cuts the second", Qt::Key_2, Qt::NoModifier, "cam2"},
        {"4 is past the list", Qt::Key_4, Qt::NoModifier, "cam1"},
        {"keypad 3 is refused", Qt::Key_3, Qt::KeypadModifier, "cam1"},
        {"ctrl+3 is refused", Qt::Key_3, Qt::ControlModifier, "cam1"},
        {"0 cuts nothing", Qt::Key_0, Qt::NoModifier, "cam1"},
    };
    for (const Case& check : cases) {
        // Each case starts from cam1, so a refused key shows up as cam1 still being active.
        LocalCameraVmState reset = camera().state();
        reset.localActiveCameraId = "cam1";
        camera().setState(reset);
        QKeyEvent press(QEvent::KeyPress, check.key, check.modifiers, QString());
        // Sent where the focus is; unclaimed keys climb to the console.
        QApplication::sendEvent(console.goLiveControl(), &press);
        pumpEvents(20);
        EXPECT_EQ(camera().state().localActiveCameraId.value_or(""), check.activeAfter) << check.name;
    }
}

// A digit typed into the radio sheet's text field goes to the field, and the active camera stays
// cam1 as beMainWithCameras set it.
TEST_F(LiveVideoScreenTest, DigitsTypedIntoASheetDoNotCut)
{
    beMainWithCameras(3);
    LiveVideoScreen& console = makeConsole(1280);
    console.showRadioSheet();
    pumpEvents(30);
    QWidget* sheet = console.window()->findChild<QWidget*>(QStringLiteral("liveRadioSheet"));
    ASSERT_NE(sheet, nullptr);
    QLineEdit* field = sheet->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    typeText(field, QStringLiteral("3"));
    pumpEvents(20);
    EXPECT_EQ(camera().state().localActiveCameraId.value_or(""), "cam1");
}

TEST_F(LiveVideoScreenTest, ACameraIsAnnouncedOnceWithPair)
{
    beMainWithCameras(1);
    LiveVideoScreen& console = makeConsole(1280);
    // The paired node names this node as its controller, so it counts as already paired.
    const std::string self = camera().state().localNodeId;
    const auto nodeNamed = [](const std::string& id, const std::string& name) {
        LocalCameraNode node;
        node.id = id;
        node.name = name;
        return node;
    };
    // Of the three remote nodes, only "stage" is neither paired here nor pending, so it is the one
    // announced, with a Pair action.
    LocalCameraNode paired = nodeNamed("paired", "Paired one");
    paired.pairedControllerId = self;
    LocalCameraVmState next = camera().state();
    next.pendingPairingNodeIds = {"pending"};
    next.remoteNodes.upsert(nodeNamed("stage", "Stage left"));
    next.remoteNodes.upsert(paired);
    next.remoteNodes.upsert(nodeNamed("pending", "Waiting"));
    camera().setState(next);
    pumpEvents(20);
    SnackBar* bar = SnackMessenger::of(&console)->currentBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Camera found: \"Stage left\""));
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Pair"));
    // The screen remembers the ids it has announced, which is what keeps the returning node silent
    // below.
    EXPECT_EQ(console.announcedNodeIds(), (std::set<std::string>{"stage"}));

    // Gone and back: no second notice.
    next.remoteNodes.erase("stage");
    camera().setState(next);
    next.remoteNodes.upsert(nodeNamed("stage", "Stage left"));
    camera().setState(next);
    // Removing the current bar and finding none after it shows that no second notice was queued
    // when "stage" came back.
    SnackMessenger::of(&console)->removeCurrent();
    pumpEvents(20);
    EXPECT_EQ(SnackMessenger::of(&console)->currentBar(), nullptr);
}

TEST_F(LiveVideoScreenTest, OffAndNodeRolesShowTheReducedConsole)
{
    struct Case {
        LocalCameraRole role;
        bool roleSetup;
        bool monitor;
        bool modeCard;
    };
    // Off shows only the role setup; node adds the monitor and rail; main adds the mode card and
    // aspect bar as well.
    for (const Case& check : {Case{LocalCameraRole::off, true, false, false}, Case{LocalCameraRole::node, false, true, false},
                              Case{LocalCameraRole::main, false, true, true}}) {
        LocalCameraVmState next = camera().state();
        next.role = check.role;
        camera().setState(next);
        // makeConsole replaces the fixture's screen, so each role is checked on a new console
        // built after its role was set.
        LiveVideoScreen& console = makeConsole(1280);
        DirectorConsole* director = console.directorConsole();
        EXPECT_EQ(!director->roleSetup()->isHidden(), check.roleSetup) << int(check.role);
        EXPECT_EQ(!director->programMonitor()->isHidden(), check.monitor) << int(check.role);
        EXPECT_EQ(!director->rail()->isHidden(), check.monitor) << int(check.role);
        EXPECT_EQ(!director->modeCard()->isHidden(), check.modeCard) << int(check.role);
        EXPECT_EQ(!director->aspectBar()->isHidden(), check.modeCard) << int(check.role);
    }
}

}  // namespace
}  // namespace vlm::app::testing
