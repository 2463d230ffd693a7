/*
 * Checks that the live console's controls reach the real studio parts. Digit keys cut the camera
 * whose multiview tile has that number, and toolbar buttons open the real bottom sheets on a dark
 * panel. The menu sheet is tall and always opens on its first tab, the tour's named widgets are
 * live console controls, pane controls open the studio's dialogs and sheets, and the aspect bar
 * sets the program shape. A separate test reruns a disabled render test in a child process for
 * each language and checks the five screenshots it saves.
 */
#include "app/widget_input.h"
#include "live_console_fixture.h"
#include "support/child_test_run.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/screens/camera/connect/connect_camera_sheet.h"
#include "views/screens/live/console/live_bottom_toolbar.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/console/transport_rail.h"
#include "views/screens/live/fx/fx_toolbar.h"
#include "views/screens/live/parts/assets/asset_tile.h"
#include "views/screens/live/parts/layout/aspect_quick_bar.h"
#include "views/screens/live/parts/layout/layout_toolbar.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/scenes/scene_quick_bar.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/named_widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Screenshots are written under the build directory; the child saves them and the parent checks
// for them at the same path.
const QString kWiredScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/console_wired");

class ConsoleWiringTest : public LiveConsoleFixture {
protected:
    // Searches the console's whole window by object name and returns the first match or null.
    QWidget* named(const QString& objectName) const { return screen->window()->findChild<QWidget*>(objectName); }

    // Waits until a widget with the name exists and is visible, then returns it. If the wait ends
    // first, it returns whatever was last found, which may be null or hidden.
    QWidget* waitForNamed(const QString& objectName) const
    {
        QWidget* found = nullptr;
        waitUntil([&]() {
            found = named(objectName);
            return found && found->isVisible();
        });
        return found;
    }

    // Dismisses every bottom sheet in the window, then waits until none remain as its children.
    void closeSheets() const
    {
        for (BottomSheet* sheet : screen->window()->findChildren<BottomSheet*>())
            sheet->dismiss();
        waitUntil([&]() { return screen->window()->findChildren<BottomSheet*>().isEmpty(); });
    }
};

TEST_F(ConsoleWiringTest, EachDigitCutsTheCameraWhoseMultiviewTileShowsIt)
{
    beMainWithCameras(4);
    LiveVideoScreen& console = makeConsole(1280);
    auto* strip = console.findChild<MultiviewStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->isVisible());
    const std::vector<MultiviewTile*> tiles = strip->tiles();
    ASSERT_EQ(tiles.size(), 4U);
    // Keys are pressed out of order, so a mapping by press order would fail; key N must make tile
    // N-1's camera active. Qt::Key_0 + N gives the key code for digit N because Qt's digit key
    // codes are consecutive.
    for (const int number : {3, 1, 4, 2}) {
        pressKey(console.goLiveControl(), Qt::Key_0 + number, QString::number(number));
        pumpEvents(20);
        EXPECT_EQ(camera().state().localActiveCameraId.value_or(""), tiles[number - 1]->model().camera.id)
            << "key " << number;
    }
}

TEST_F(ConsoleWiringTest, TheConsolesButtonsOpenTheRealSheetsOnTheDarkSheet)
{
    beMainWithCameras(2);
    LiveVideoScreen& console = makeConsole(1280);
    struct Case {
        const char* button;
        QString sheet;
        // Finds, inside the opened sheet, the widget that sheet must hold.
        std::function<QWidget*(QWidget*)> content;
    };
    const std::vector<Case> cases{
        {"liveToolLayout", QStringLiteral("liveLayoutSheet"), [](QWidget* sheet) { return sheet->findChild<LayoutToolbar*>(); }},
        {"liveToolEffects", QStringLiteral("fxSheet"), [](QWidget* sheet) { return sheet->findChild<FxToolbar*>(); }},
        {"sourcesMenu", QStringLiteral("liveMenuSheet"), [](QWidget* sheet) { return sheet->findChild<SecondaryStack*>(); }},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.button);
        auto* button = console.findChild<QWidget*>(QString::fromLatin1(check.button));
        ASSERT_NE(button, nullptr);
        clickWidget(button);
        auto* sheet = qobject_cast<BottomSheet*>(waitForNamed(check.sheet));
        ASSERT_NE(sheet, nullptr);
        QWidget* content = check.content(sheet);
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(content->isVisible());
        // Waits for the panel to grow past 40 pixels so the sampled pixel lies inside it.
        waitUntil([&]() { return sheet->panel()->height() > 40; });
        const QImage panel = sheet->panel()->grab().toImage();
        // Just under the rounded top, beside the drag handle.
        EXPECT_EQ(panel.pixelColor(panel.width() - 8, 14).rgb(), QColor(0x1A, 0x1C, 0x1E).rgb());
        closeSheets();
        // After the sheets close, focus must be back on the console so digit keys cut cameras
        // again.
        EXPECT_TRUE(console.hasFocus()) << "the digits cut again";
    }
}

TEST_F(ConsoleWiringTest, TheMenuSheetIsTallAndOpensOnSourcesEachTime)
{
    beMainWithCameras(2);
    LiveVideoScreen& console = makeConsole(1280);
    // The first opening leaves tab 2 selected, so the second opening proves the sheet starts again
    // on tab 0.
    for (int time = 0; time < 2; ++time) {
        console.openMenu();
        QWidget* sheet = waitForNamed(QStringLiteral("liveMenuSheet"));
        ASSERT_NE(sheet, nullptr);
        auto* stack = sheet->findChild<SecondaryStack*>();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->tab(), 0) << "opening " << time;
        // Tall: 92 % of the window, standing on its bottom edge.
        pumpEvents(20);
        QWidget* panel = qobject_cast<BottomSheet*>(sheet)->panel();
        const QRect placed(panel->mapTo(console.window(), QPoint(0, 0)), panel->size());
        // One pixel of tolerance allows for rounding. bottom() equals height minus 1 when the
        // panel is flush with the window's lower edge.
        EXPECT_NEAR(placed.height(), 0.92 * console.window()->height(), 1);
        EXPECT_EQ(placed.bottom(), console.window()->height() - 1);
        stack->setTab(2);
        closeSheets();
    }
}

TEST_F(ConsoleWiringTest, TheTourPointsAtTheRealControls)
{
    beMainWithCameras(2);
    LiveVideoScreen& console = makeConsole(1280);
    // Each widget the tour points at is looked up by its registered name and must be the real
    // control in the console's window.
    auto* sources = qobject_cast<SourcesPane*>(NamedWidgets::find(NamedWidgets::kCoachSources));
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->window(), console.window());
    EXPECT_TRUE(sources->multiview()->isVisible());
    EXPECT_TRUE(sources->sceneBar()->isVisible());
    EXPECT_NE(qobject_cast<TransportRail*>(NamedWidgets::find(NamedWidgets::kCoachGoLive)), nullptr);
    auto* tools = qobject_cast<LiveBottomToolbar*>(NamedWidgets::find(NamedWidgets::kCoachTools));
    ASSERT_NE(tools, nullptr);
    for (const char* button : {"liveToolLayout", "liveToolEffects"})
        EXPECT_NE(tools->findChild<QWidget*>(QString::fromLatin1(button)), nullptr) << button;
}

TEST_F(ConsoleWiringTest, ThePanesDoorsOpenTheStudiosDialogsAndSheets)
{
    struct Case {
        const char* name;
        std::function<void(LiveVideoScreen&)> tap;
        std::function<QWidget*(QWidget* window)> opened;
    };
    // Makes a finder that looks up the given object name in whatever window it is handed.
    const auto byName = [](const char* objectName) {
        return [objectName](QWidget* window) { return window->findChild<QWidget*>(QString::fromLatin1(objectName)); };
    };
    const std::vector<Case> cases{
        {"the program monitor picks the program source",
         [](LiveVideoScreen& console) { clickWidget(console.directorConsole()->programMonitor()->monitor()); },
         byName("sourcePickerDialog")},
        {"connecting a camera opens the connect sheet",
         [](LiveVideoScreen& console) { clickWidget(console.findChild<QWidget*>(QStringLiteral("emptySourceConnect"))); },
         [](QWidget* window) { return window->findChild<ConnectCameraSheet*>(); }},
        {"adding a camera of this device opens the camera dialog",
         [](LiveVideoScreen& console) { clickWidget(console.findChild<QWidget*>(QStringLiteral("localCameraAdd"))); },
         byName("cameraSourceDialog")},
        {"an empty ticker opens the text editor",
         [](LiveVideoScreen& console) {
             // Every ticker tile is clicked; with no cameras set up, the ticker is empty.
             for (AssetTile* tile : console.findChildren<AssetTile*>()) {
                 if (tile->spec().kind == AssetSpec::Kind::ticker)
                     clickWidget(tile);
             }
         },
         byName("fxTextDialog")},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        // Each case builds a new console with no cameras, 900 pixels high, so the empty-source
        // controls are shown.
        beMainWithCameras(0);
        LiveVideoScreen& console = makeConsole(1280, 900);
        check.tap(console);
        QWidget* opened = nullptr;
        // waitUntil's result is checked so a dialog that never appears fails the case.
        EXPECT_TRUE(waitUntil([&]() {
            opened = check.opened(console.window());
            return opened && opened->isVisible();
        }));
        // The screen is dropped before the next case so its dialog or sheet is not found by the
        // next case.
        screen.reset();
        pumpEvents(20);
    }
}

TEST_F(ConsoleWiringTest, TheAspectBarSetsTheProgramShape)
{
    beMainWithCameras(1);
    LiveVideoScreen& console = makeConsole(1280);
    auto* bar = console.findChild<AspectQuickBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    // The aspects are visited in a different order from the bar's segments, ending on landscape.
    for (const ProgramAspect aspect : {ProgramAspect::portrait9x16, ProgramAspect::square1x1, ProgramAspect::landscape16x9}) {
        clickAt(bar, bar->segmentRect(aspect).center());
        pumpEvents(20);
        EXPECT_EQ(camera().state().programFx.aspect, aspect);
        // The bar must reflect the state after the click, not only its own selection.
        EXPECT_EQ(bar->aspect(), aspect) << "the bar follows the state";
    }
}

// An empty fixture, giving the child's render test a name of its own to filter on.
class ConsoleWiringScreenshotChild : public LiveConsoleFixture {};

// Run in a child on its own X server with the language it is given.
TEST_F(ConsoleWiringScreenshotChild, DISABLED_Render)
{
    // LANGUAGE comes from the parent run; "th" selects Thai and anything else English. The same
    // value names the files.
    const QString language = qEnvironmentVariable("LANGUAGE");
    AppLocalizations::overrideActiveLocale(QLocale(language == QStringLiteral("th") ? QLocale::Thai : QLocale::English));
    beMainWithCameras(3);
    LiveVideoScreen& console = makeConsole(1600, 900);
    ASSERT_TRUE(QDir().mkpath(kWiredScreenshots));
    const auto shoot = [&](const QString& name) {
        // Events are pumped so the layout settles before the window is grabbed.
        pumpEvents(400);
        // Each file is named "<shot>_<language>.png", the pattern the parent test checks.
        const QString path = kWiredScreenshots + QStringLiteral("/%1_%2.png").arg(name, language);
        ASSERT_TRUE(console.window()->grab().save(path));
        std::printf("shot: %s\n", qPrintable(name));
    };
    shoot(QStringLiteral("console_1600"));
    console.openMenu();
    shoot(QStringLiteral("menu_sheet_1600"));
    // Each sheet is dismissed before the next one opens so every shot shows one sheet at a time.
    for (BottomSheet* sheet : console.findChildren<BottomSheet*>())
        sheet->dismiss();
    console.showLayoutSheet();
    shoot(QStringLiteral("layout_sheet_1600"));
    for (BottomSheet* sheet : console.findChildren<BottomSheet*>())
        sheet->dismiss();
    console.showFxSheet();
    shoot(QStringLiteral("fx_sheet_1600"));
    for (BottomSheet* sheet : console.findChildren<BottomSheet*>())
        sheet->dismiss();
    // Resizing to 899 by 1400 gives a narrow, tall window for the last shot.
    console.resize(899, 1400);
    shoot(QStringLiteral("console_899"));
}

TEST(ConsoleWiringScreenshots, TheWiredConsoleInEnglishAndThai)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        QString output;
        const int code = vlm::test::runChildTest(
            {.filter = QStringLiteral("ConsoleWiringScreenshotChild.DISABLED_Render"), .home = home.path(), .language = language},
            &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        for (const char* shot : {"console_1600", "menu_sheet_1600", "layout_sheet_1600", "fx_sheet_1600", "console_899"})
            EXPECT_TRUE(QFileInfo::exists(kWiredScreenshots + QStringLiteral("/%1_%2.png").arg(QLatin1String(shot), language)))
                << shot;
    }
}

}  // namespace
}  // namespace vlm::app::testing
