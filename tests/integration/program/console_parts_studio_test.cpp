/*
 * Drives the whole studio, as a user would, in a child test process, once in Thai and once in
 * English. The parent test starts a loopback MJPEG server with nine solid-colour cameras and an
 * RTMP server, writes a fresh configuration holding one channel into a temporary home, and runs
 * the disabled child test there with the stream addresses in its environment. The child opens the
 * live console and works through scenes, quick switch, multiview, hotkeys, layouts, assets, the
 * program picker, recording, going live and the role, checking both the widgets and what lands in
 * preferences.json. Helpers read that file, sample pixels of the monitor, fake presses and answer
 * the file dialog.
 */
#include "app/widget_input.h"
#include "integration/playlist_screen/studio_session.h"
#include "integration/program/main_console.h"
#include "integration/program/solid_mjpeg_server.h"
#include "support/child_test_run.h"
#include "platform/json_file_preferences.h"
#include "support/rtmp_server.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/program/render/video_surface.h"
#include "views/screens/live/console/director_console.h"
#include "views/screens/live/console/program_monitor.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/live/parts/assets/asset_tile.h"
#include "views/screens/live/parts/assets/assets_section.h"
#include "views/screens/live/parts/assets/asset_size_dialog.h"
#include "views/screens/live/parts/layout/aspect_quick_bar.h"
#include "views/screens/live/parts/layout/layout_mode_card.h"
#include "views/screens/live/parts/layout/layout_option_row_view.h"
#include "views/screens/live/parts/layout/layout_toolbar.h"
#include "views/screens/live/parts/menu/lan_role_card.h"
#include "views/screens/live/parts/menu/live_session_card.h"
#include "views/screens/live/parts/menu/radio_secondary_card.h"
#include "views/screens/live/parts/menu/record_card.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/screens/live/parts/multiview/multiview_strip.h"
#include "views/screens/live/parts/multiview/tile_video_surface.h"
#include "views/screens/live/parts/pickers/picker_row.h"
#include "views/screens/live/parts/pickers/source_picker_dialog.h"
#include "views/screens/live/parts/quick_switch/quick_preset_card.h"
#include "views/screens/live/parts/quick_switch/quick_preset_tile.h"
#include "views/screens/live/parts/scenes/scene_actions_sheet.h"
#include "views/screens/live/parts/scenes/scene_quick_bar.h"
#include "views/screens/live/parts/scenes/scene_tile.h"
#include "views/screens/live/parts/sources/sources_pane.h"
#include "views/widgets/bottom_sheet.h"
#include "views/start/role_select_screen.h"
#include "views/widgets/tap_target.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

namespace vlm::test::console_parts {
namespace {

using Json = nlohmann::json;
using Mode = app::CameraPresetLayoutMode;

// Every screenshot name gets a language suffix, so both runs keep separate files in this folder.
const QString kShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/parts_rig");
// With the synthetic device camera in front of them, the multiview strip holds ten tiles.
constexpr int kStreamCameras = 9;

// Solid colours of the loopback cameras, far from the synthetic camera's bars and from the slate's dark card.
constexpr std::array<QRgb, kStreamCameras> kColours{qRgb(220, 30, 30),  qRgb(30, 200, 40),  qRgb(30, 40, 220),
                                                    qRgb(230, 220, 30), qRgb(200, 40, 200), qRgb(40, 200, 200),
                                                    qRgb(240, 140, 20), qRgb(150, 240, 150), qRgb(250, 250, 250)};

// The saved preferences as they are on disk half a second after an action.
Json savedPreferences()
{
    // Letting events run first gives pending preference writes time to reach the file.
    pumpEvents(500);
    QFile file(qEnvironmentVariable("VELMORANT_CONFIG_DIR") + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    // Parsing with exceptions off never throws; an unreadable file gives a non-object and the
    // function falls back to an empty object.
    Json parsed = Json::parse(file.readAll().toStdString(), nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

std::string savedText(const char* key)
{
    const Json saved = savedPreferences();
    // A missing key or a value that is not a string both read as the empty string.
    return saved.contains(key) && saved[key].is_string() ? saved[key].get<std::string>() : std::string();
}

// What a key holds once the studio has written the value expected, or after ten seconds when it
// never does: on a loaded machine the write can come later than the half second.
std::string savedTextOnceWritten(const char* key, const std::string& expected)
{
    std::string value;
    // The value is assigned inside the condition, so on a timeout the last text read comes back
    // and the caller's EXPECT prints what was actually saved.
    waitUntil([&]() { return (value = savedText(key)) == expected; }, 10000);
    return value;
}

// A saved value that holds JSON of its own; null when it is missing or unreadable.
Json savedJson(const char* key)
{
    return Json::parse(savedText(key), nullptr, false);
}

QString snackText(QWidget& window)
{
    // With no snack bar showing, the text is empty, which the snack checks then fail against.
    const app::SnackBar* bar = app::SnackMessenger::of(&window)->currentBar();
    return bar ? bar->text() : QString();
}

// The pill a tile's picture shows.
QString pill(const app::MultiviewTile* tile)
{
    const app::VideoSurfaceInput& input = tile->surface()->input();
    // An inactive surface counts as idle whatever its accent.
    if (!input.active)
        return QStringLiteral("IDLE");
    // Any active accent other than the live one counts as preview.
    return input.accent.rgba() == app::VideoSurfaceLook::kLiveAccent ? QStringLiteral("LIVE") : QStringLiteral("PVW");
}

// Holds the left button on the widget for `heldMs` with the event loop stopped, so that the
// hold's timer sees exactly that long, then lets events run while still held and lets go.
void hold(QWidget* widget, int heldMs)
{
    // The press lands in the widget's centre, given both locally and in screen coordinates.
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Sleeping blocks the event loop, so the long-press timer cannot fire during the hold; the
    // tests use 400 ms as a short hold and 700 ms as a long one.
    QThread::msleep(static_cast<unsigned long>(heldMs));
    // Only a hold longer than kLongPressMs runs events before the release, letting the now-due
    // timer fire while the button is still down; a shorter hold releases at once and acts as a
    // click.
    if (heldMs > app::TapTarget::kLongPressMs)
        pumpEvents(50);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    pumpEvents(20);
}

template <class T>
T* waitForVisible(QWidget& window, const QString& name = QString(), int timeoutMs = 3000)
{
    // On a timeout this returns whatever was last found, which may be hidden or null; an empty
    // name matches a child of any name.
    T* found = nullptr;
    waitUntil(
        [&]() {
            found = window.findChild<T*>(name);
            return found && found->isVisible();
        },
        timeoutMs);
    return found;
}

void closeSheets(QWidget& window)
{
    // Each sheet is dismissed, then the wait lasts until none is left among the window's children.
    for (app::BottomSheet* sheet : window.findChildren<app::BottomSheet*>())
        sheet->dismiss();
    waitUntil([&]() { return window.findChildren<app::BottomSheet*>().isEmpty(); });
}

app::LayoutOptionRowView* rowOf(const app::LayoutToolbar& toolbar, app::LayoutOptionRow::Kind kind)
{
    // A linear search by kind; null when the toolbar shows no row of that kind for the current
    // mode.
    for (app::LayoutOptionRowView* view : toolbar.rowViews()) {
        if (view->row().kind == kind)
            return view;
    }
    return nullptr;
}

app::LayoutModeCard* cardOf(const app::LayoutToolbar& toolbar, Mode mode)
{
    for (app::LayoutModeCard* card : toolbar.modeCards()) {
        if (card->mode() == mode)
            return card;
    }
    return nullptr;
}

// A colour of the on-air picture that the studio monitor shows: mid-width, above the line a slate writes.
QColor monitorSample(app::StudioMonitor& monitor)
{
    // Pumping first lets the monitor paint its newest frame; on a 640x360 grab the sample is pixel
    // (320, 108).
    pumpEvents(300);
    const QImage shown = monitor.grab().toImage();
    return shown.pixelColor(shown.width() / 2, shown.height() * 3 / 10);
}

// The still picture put on program, unlike every camera's colour.
constexpr QRgb kStillColour = qRgb(120, 60, 20);

bool isNear(const QColor& colour, QRgb expected, int slack = 40)
{
    // Each channel must be within slack of the expected one and alpha is ignored: (190, 55, 10) is
    // near (220, 30, 30) with differences 30, 25 and 20.
    return std::abs(colour.red() - qRed(expected)) <= slack && std::abs(colour.green() - qGreen(expected)) <= slack &&
           std::abs(colour.blue() - qBlue(expected)) <= slack;
}

// The image dialog that is open, answered as a user would: the file's name typed, then "Open".
void pickImageFile(const QString& path)
{
    QFileDialog* dialog = nullptr;
    // The dialog is a top-level widget, so the search runs over every top-level and the last
    // visible match wins; a failed ASSERT returns only from this helper, and the caller fails
    // later on its own waits.
    ASSERT_TRUE(waitUntil([&]() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<QFileDialog*>(top);
            if (found && found->objectName() == QStringLiteral("pickImageDialog") && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }));
    // Setting the folder first lets the bare file name typed next resolve inside it.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    // These child names belong to Qt's own widget-based file dialog, the one this lookup expects.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(name && buttons);
    name->setText(QFileInfo(path).fileName());
    buttons->button(QDialogButtonBox::Open)->click();
}

bool isDark(const QColor& colour)
{
    // Every channel must be below 60, so (40, 40, 50) is dark and (70, 20, 20) is not.
    return colour.red() < 60 && colour.green() < 60 && colour.blue() < 60;
}

// The studio as a user has it: the Main role with a fresh configuration, its synthetic device
// camera and nine loopback MJPEG cameras, on the live console.
TEST(ConsolePartsStudioChild, DISABLED_Session)
{
    // The parent passes the language; the Thai run skips every check that compares English text.
    const bool thai = qEnvironmentVariable("LANGUAGE") == QStringLiteral("th");
    const QString suffix = thai ? QStringLiteral("-th.png") : QStringLiteral("-en.png");
    // The parent puts nine comma-separated stream addresses here, one per loopback camera.
    const QStringList streams = qEnvironmentVariable("VLM_PARTS_STREAMS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_EQ(streams.size(), kStreamCameras);
    ASSERT_TRUE(QDir().mkpath(kShots));

    StudioSession studio;
    // An empty error means the studio opened on the live console with its camera model.
    const MainConsole opened = MainConsole::open(studio);
    ASSERT_EQ(opened.error, QString());
    app::LocalCameraViewModel& camera = *opened.camera;
    app::LiveVideoScreen* console = opened.console;
    app::SourcesPane* pane = console->sourcesPane();
    ASSERT_NE(pane, nullptr);
    QWidget& window = studio.window;
    // "pane" becomes parts_rig/pane-en.png in the English run, the file the parent checks
    // afterwards.
    const auto shot = [&](const QString& name) {
        EXPECT_TRUE(studio.screenshot(QStringLiteral("parts_rig/") + name + suffix)) << name.toStdString();
    };

    // Scenes, fresh: only the new-scene cell, and nothing to save.
    app::SceneQuickBar* scenes = pane->sceneBar();
    EXPECT_TRUE(scenes->tiles().empty());
    auto* newScene = scenes->findChild<QWidget*>(QStringLiteral("sceneAddTile"));
    ASSERT_NE(newScene, nullptr);
    if (!thai) {
        // With nothing on program yet, the new-scene cell only explains itself and saves no scene.
        app::testing::clickWidget(newScene);
        EXPECT_EQ(snackText(window), QStringLiteral("Nothing to save yet — add a source, layout, or graphic first"));
        EXPECT_FALSE(savedJson("local_camera.saved_presets").is_array() &&
                     !savedJson("local_camera.saved_presets").empty());
    }

    // Quick switch, fresh: the two empty slots a new studio starts with.
    console->openMenu();
    auto* freshStack = waitForVisible<app::SecondaryStack>(window);
    ASSERT_NE(freshStack, nullptr);
    auto* freshQuick = freshStack->findChild<app::QuickPresetCard*>();
    ASSERT_NE(freshQuick, nullptr);
    // A fresh studio offers two quick-switch slots, neither configured.
    ASSERT_EQ(freshQuick->tiles().size(), 2u);
    for (const app::QuickPresetTile* tile : freshQuick->tiles())
        EXPECT_FALSE(tile->view().isConfigured);
    EXPECT_TRUE(freshQuick->addButton()->isEnabled());
    closeSheets(window);

    // Ten cameras: the first nine tiles carry their digit.
    for (int index = 0; index < kStreamCameras; ++index) {
        app::LocalCameraFields fields;
        // Names run from "Loop 2" to "Loop 10", numbering after the device camera, which is the
        // first.
        fields.name = "Loop " + std::to_string(index + 2);
        fields.kind = app::LocalCameraSourceKind::externalStream;
        fields.streamUrl = streams[index].toStdString();
        fields.fps = 10;
        camera.addOrUpdateLocalCamera(fields);
    }
    app::MultiviewStrip* strip = pane->multiview();
    // The nine stream cameras plus the synthetic camera make ten tiles.
    ASSERT_TRUE(waitUntil([&]() { return strip->tiles().size() == kStreamCameras + 1u; }, 5000));
    std::vector<app::MultiviewTile*> tiles = strip->tiles();
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        SCOPED_TRACE(index);
        auto* badge = tiles[index]->findChild<QLabel*>(QStringLiteral("multiviewHotkey"));
        ASSERT_NE(badge, nullptr);
        // Only the first nine tiles get a digit hotkey badge; isVisibleTo judges the badge against
        // its own tile, whatever the window shows.
        if (index < 9) {
            EXPECT_TRUE(badge->isVisibleTo(tiles[index]));
            EXPECT_EQ(badge->text(), QString::number(index + 1));
        } else {
            EXPECT_FALSE(badge->isVisibleTo(tiles[index]));
        }
    }
    // Multiview: a click previews, a second stops; a short hold is a click, a long one puts live.
    app::MultiviewTile* second = tiles[1];
    const std::string secondId = second->model().camera.id;
    if (!thai) {
        app::testing::clickWidget(second);
        ASSERT_TRUE(waitUntil([&]() { return pill(second) == QStringLiteral("PVW"); }));
        // A preview choice is saved as the active camera.
        EXPECT_EQ(savedTextOnceWritten("local_camera.active_camera", secondId), secondId);
        app::testing::clickWidget(second);
        ASSERT_TRUE(waitUntil([&]() { return pill(second) == QStringLiteral("IDLE"); }));
        app::MultiviewTile* third = tiles[2];
        // A 400 ms hold only previews, and the following check confirms nothing went on program.
        hold(third, 400);
        ASSERT_TRUE(waitUntil([&]() { return pill(third) == QStringLiteral("PVW"); }));
        EXPECT_FALSE(camera.state().programCamera().has_value()) << "a short hold put a camera live";
        // Quick switch, nothing live yet (the own cameras share one live switch): up to six slots, then the own first camera cut from the first.
        console->openMenu();
        auto* quick = waitForVisible<app::QuickPresetCard>(window);
        ASSERT_NE(quick, nullptr);
        // Add is clicked until it turns off, and the bound of seven stops the loop should it never
        // do so; six slots is the limit the next lines expect.
        while (quick->addButton()->isEnabled() && quick->tiles().size() < 7)
            app::testing::clickWidget(quick->addButton());
        EXPECT_EQ(quick->tiles().size(), 6u);
        EXPECT_EQ(quick->addButton()->text(), QStringLiteral("Max slots"));
        const Json savedSlots = savedJson("local_camera.quick_presets");
        EXPECT_TRUE(savedSlots.is_array() && savedSlots.size() == 6) << savedSlots.dump();
        app::QuickPresetTile* first = quick->tiles().front();
        app::testing::clickWidget(first->primaryButton());
        const app::LocalCameraSource own = camera.state().localCameras.front();
        // Each choice row is named after the node id and the camera id it offers.
        auto* choice = waitForVisible<app::PickerRow>(
            window, QString::fromStdString("quickPresetChoice:" + camera.state().localNodeId + ":" + own.id));
        ASSERT_NE(choice, nullptr);
        app::testing::clickWidget(choice);
        ASSERT_TRUE(waitUntil([&]() { return first->view().isConfigured; }));
        EXPECT_EQ(first->labelText(), QStringLiteral("Main camera · ") + QString::fromStdString(own.name));
        EXPECT_EQ(savedJson("local_camera.quick_presets")[0].value("cameraId", std::string()), own.id);
        EXPECT_EQ(first->primaryButton()->text(), QStringLiteral("Preview"));
        // The primary button previews the slot's camera, then the secondary button cuts it to
        // program.
        app::testing::clickWidget(first->primaryButton());
        ASSERT_TRUE(waitUntil([&]() { return first->statusText() == QStringLiteral("Preview"); }));
        EXPECT_EQ(first->secondaryButton()->text(), QStringLiteral("Cut"));
        app::testing::clickWidget(first->secondaryButton());
        ASSERT_TRUE(waitUntil([&]() { return first->statusText() == QStringLiteral("On Program"); }));
        EXPECT_EQ(camera.state().programCamera().value_or(app::LocalCameraSource{}).id, own.id);
        closeSheets(window);
        // A 700 ms hold passes kLongPressMs and puts the third tile live directly.
        hold(third, 700);
        ASSERT_TRUE(waitUntil([&]() { return pill(third) == QStringLiteral("LIVE"); }));
        EXPECT_EQ(camera.state().programCamera().value_or(app::LocalCameraSource{}).id, third->model().camera.id);
        EXPECT_EQ(savedTextOnceWritten("local_camera.active_camera", third->model().camera.id), third->model().camera.id);
        // Comparing pointers shows the strip updated its existing tiles in place.
        EXPECT_EQ(strip->tiles(), tiles) << "no tile was rebuilt";
    }
    // Key 9 cuts the ninth tile's camera, and the choice is saved.
    console->setFocus();
    // The key is sent with the console focused, to its go-live control.
    app::testing::pressKey(console->goLiveControl(), Qt::Key_9, QStringLiteral("9"));
    const std::string ninth = tiles[8]->model().camera.id;
    ASSERT_TRUE(waitUntil([&]() {
        const std::optional<app::LocalCameraSource> program = camera.state().programCamera();
        return program && program->id == ninth;
    }));
    EXPECT_EQ(pill(tiles[8]), QStringLiteral("LIVE"));
    EXPECT_EQ(savedTextOnceWritten("local_camera.active_camera", ninth), ninth);
    auto* monitor = window.findChild<app::StudioMonitor*>();
    ASSERT_NE(monitor, nullptr);
    // Tile index 0 is the synthetic camera, so tiles[8] shows stream camera 7, and its colour is
    // kColours[7].
    const QRgb ninthColour = kColours[7];  // tile 1 is the synthetic camera
    // Decoding the stream can take a while, so the monitor gets ten seconds to show that colour.
    EXPECT_TRUE(waitUntil([&]() { return isNear(monitorSample(*monitor), ninthColour); }, 10000))
        << monitorSample(*monitor).name().toStdString();
    shot(QStringLiteral("pane"));

    // The nine layouts as scene miniatures, three other cameras in their cells; then back to a fresh bar.
    const std::string ownNode = camera.state().localNodeId;
    // Cells 0 to 2 take the cameras of tiles 3, 4 and 5, so multi-cell layouts show several
    // colours in their miniatures.
    for (int cell = 0; cell < 3; ++cell)
        camera.setProgramLayoutSlot(cell, ownNode, tiles[std::size_t(cell) + 3]->model().camera.id);
    for (const Mode mode : {Mode::single, Mode::pictureInPicture, Mode::dualPip, Mode::sideBySide, Mode::splitVertical,
                            Mode::triple, Mode::tripleVertical, Mode::grid, Mode::mosaic}) {
        camera.setProgramLayoutMode(mode);
        // One quick save per mode gives one scene for each of the nine layouts.
        scenes->quickSave();
    }
    ASSERT_TRUE(waitUntil([&]() { return scenes->tiles().size() == 9; }));
    shot(QStringLiteral("scene-miniatures"));
    // The presets are copied before deleting, because each deletion changes the state's list.
    const std::vector<app::CameraPreset> miniatures = camera.state().savedPresets;
    for (const app::CameraPreset& preset : miniatures)
        camera.deletePreset(preset.id);
    for (int cell = 0; cell < 3; ++cell)
        camera.clearProgramLayoutSlot(cell);
    camera.setProgramLayoutMode(Mode::single);
    // Clearing the snack bar and the layout leaves the later scene checks a fresh bar and a
    // single-camera layout.
    app::SnackMessenger::of(&window)->clear();
    ASSERT_TRUE(waitUntil([&]() { return scenes->tiles().empty(); }));

    // The Thai run ends after screenshots of the two sheets; everything below runs only in
    // English.
    if (thai) {
        console->showLayoutSheet();
        ASSERT_NE(waitForVisible<app::LayoutToolbar>(window), nullptr);
        shot(QStringLiteral("layout-sheet"));
        closeSheets(window);
        console->openMenu();
        ASSERT_NE(waitForVisible<app::SecondaryStack>(window), nullptr);
        shot(QStringLiteral("menu-sheet"));
        closeSheets(window);
        return;
    }

    // Layout: each mode card sets its mode and the studio saves it.
    console->showLayoutSheet();
    auto* toolbar = waitForVisible<app::LayoutToolbar>(window);
    ASSERT_NE(toolbar, nullptr);
    // Each mode with the number of option rows its toolbar shows; single is last, so the next
    // steps start from the single layout.
    const struct {
        Mode mode;
        const char* saved;
        std::size_t rows;
    } modes[] = {
        {Mode::pictureInPicture, "pictureInPicture", 3}, {Mode::dualPip, "dualPip", 4},
        {Mode::sideBySide, "sideBySide", 5},             {Mode::splitVertical, "splitVertical", 4},
        {Mode::triple, "triple", 5},                     {Mode::tripleVertical, "tripleVertical", 4},
        {Mode::grid, "grid", 6},                         {Mode::mosaic, "mosaic", 4},
        {Mode::single, "single", 1},
    };
    for (const auto& entry : modes) {
        SCOPED_TRACE(entry.saved);
        app::LayoutModeCard* card = cardOf(*toolbar, entry.mode);
        ASSERT_NE(card, nullptr);
        app::testing::clickWidget(card);
        EXPECT_TRUE(card->isSelected());
        EXPECT_EQ(toolbar->rowViews().size(), entry.rows);
        // Each card click is saved as the mode's name under program_layout_mode.
        EXPECT_EQ(savedTextOnceWritten("local_camera.program_layout_mode", entry.saved), entry.saved);
    }
    // The cycling rows come back to where they started, each step saved.
    const struct {
        Mode mode;
        app::LayoutOptionRow::Kind kind;
        const char* key;
        std::vector<std::string> saved;
    } cycles[] = {
        {Mode::sideBySide, app::LayoutOptionRow::Kind::splitRatio, "splitRatio", {"primaryLarger", "secondaryLarger", "even"}},
        {Mode::grid,
         app::LayoutOptionRow::Kind::gridArrangement,
         "gridArrangement",
         {"leftFeature", "topFeature", "rightFeature", "bottomFeature", "quad"}},
    };
    for (const auto& entry : cycles) {
        SCOPED_TRACE(entry.key);
        app::testing::clickWidget(cardOf(*toolbar, entry.mode));
        for (const std::string& expected : entry.saved) {
            app::LayoutOptionRowView* row = rowOf(*toolbar, entry.kind);
            ASSERT_NE(row, nullptr);
            app::testing::clickWidget(row);
            std::string saved;
            // The cycled value lives inside the saved program_fx JSON, read again for up to ten
            // seconds until it matches.
            waitUntil([&]() { return (saved = savedJson("local_camera.program_fx").value(entry.key, std::string())) == expected; }, 10000);
            EXPECT_EQ(saved, expected);
        }
    }
    // A picture-in-picture cell takes camera 2 from its picker and gives it back.
    app::testing::clickWidget(cardOf(*toolbar, Mode::pictureInPicture));
    // The same slot is filled with the second tile's camera on the first pass and cleared on the
    // second.
    for (const bool clearing : {false, true}) {
        SCOPED_TRACE(clearing ? "clear" : "assign");
        app::LayoutOptionRowView* slot = rowOf(*toolbar, app::LayoutOptionRow::Kind::slot);
        ASSERT_NE(slot, nullptr);
        app::testing::clickWidget(slot);
        auto* picker = waitForVisible<app::SourcePickerDialog>(window);
        ASSERT_NE(picker, nullptr);
        if (!clearing)
            shot(QStringLiteral("slot-picker"));
        const QString row = clearing ? QStringLiteral("pickerClear")
                                     : QString::fromStdString("pickerCamera:" + camera.state().localNodeId + ":" + secondId);
        auto* choice = picker->findChild<QWidget*>(row);
        ASSERT_NE(choice, nullptr);
        app::testing::clickWidget(choice);
        // The picker closes once a row is chosen; only then are the saved layout slots checked for
        // that camera's id.
        ASSERT_TRUE(waitUntil([&]() { return window.findChild<app::SourcePickerDialog*>() == nullptr; }));
        const std::string cells = savedText("local_camera.program_layout_slots");
        EXPECT_EQ(cells.find(secondId) != std::string::npos, !clearing) << cells;
    }
    shot(QStringLiteral("layout-sheet"));
    closeSheets(window);

    // Scenes: the picture-in-picture setup saves as "Scene 1", renames, toggles its camera and goes.
    app::testing::clickWidget(newScene);
    ASSERT_TRUE(waitUntil([&]() { return scenes->tiles().size() == 1; }));
    EXPECT_EQ(snackText(window), QStringLiteral("Saved \"Scene 1\" · long-press it to rename"));
    Json saved = savedJson("local_camera.saved_presets");
    ASSERT_TRUE(saved.is_array() && saved.size() == 1) << saved.dump();
    EXPECT_EQ(saved[0].value("name", std::string()), "Scene 1");
    EXPECT_EQ(saved[0].value("layoutMode", std::string()), "pictureInPicture");
    app::SceneTile* scene = scenes->tiles().front();
    // A long hold on the scene opens its actions sheet, whose rows are named "sceneAction:" plus
    // the action.
    const auto sceneAction = [&](const QString& word) {
        hold(scene, 700);
        auto* sheet = waitForVisible<app::SceneActionsSheet>(window);
        ASSERT_NE(sheet, nullptr);
        auto* row = sheet->findChild<QWidget*>(QStringLiteral("sceneAction:") + word);
        ASSERT_NE(row, nullptr);
        app::testing::clickWidget(row);
    };
    sceneAction(QStringLiteral("rename"));
    auto* field = waitForVisible<QLineEdit>(window, QStringLiteral("presetNameField"));
    ASSERT_NE(field, nullptr);
    shot(QStringLiteral("scene-rename"));
    // Selecting all first makes the typed text replace the old name.
    field->selectAll();
    app::testing::typeText(field, QStringLiteral("Intro"));
    app::testing::pressKey(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().savedPresets.front().name == "Intro"; }));
    EXPECT_EQ(savedJson("local_camera.saved_presets")[0].value("name", std::string()), "Intro");
    // The badge of the active scene switches this device's camera off at once, and back on to its program camera.
    app::testing::clickWidget(scene->cameraBadge());
    EXPECT_EQ(savedJson("local_camera.saved_presets")[0].value("cameraOff", false), true);
    EXPECT_EQ(window.findChild<app::SceneActionsSheet*>(), nullptr) << "the badge opened the sheet";
    EXPECT_TRUE(camera.state().localCameraOff);
    EXPECT_FALSE(camera.state().programCamera().has_value());
    app::testing::clickWidget(scene->cameraBadge());
    // A scene with its camera on is saved without the flag.
    EXPECT_FALSE(savedJson("local_camera.saved_presets")[0].value("cameraOff", false));
    EXPECT_FALSE(camera.state().localCameraOff);
    // Switching back on restores the ninth tile's camera put live earlier by key 9.
    EXPECT_TRUE(waitUntil([&]() { return camera.state().programCamera().value_or(app::LocalCameraSource{}).id == ninth; }));
    // Clearing the snack bar first means the "Scene deleted" text can only come from the deletion.
    app::SnackMessenger::of(&window)->clear();
    sceneAction(QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&]() { return scenes->tiles().empty(); }));
    EXPECT_TRUE(waitUntil([&]() { return snackText(window) == QStringLiteral("Scene deleted"); }))
        << snackText(window).toStdString();
    saved = savedJson("local_camera.saved_presets");
    // After deleting the only scene, the saved list is missing or empty.
    EXPECT_TRUE(!saved.is_array() || saved.empty()) << saved.dump();

    // Assets: the slate goes on the monitor's picture and off again.
    std::vector<QString> labels;
    for (app::AssetTile* tile : pane->assets()->tiles())
        labels.push_back(tile->spec().label);
    EXPECT_EQ(labels, (std::vector<QString>{"Scoreboard", "Logo", "Slate", "Ticker"}));
    // Index 2 is the slate, by the order just checked.
    app::AssetTile* slate = pane->assets()->tiles()[2];
    const QRgb programColour = ninthColour;
    // Waiting for the program colour first gives a known picture before the slate darkens it.
    ASSERT_TRUE(waitUntil([&]() { return isNear(monitorSample(*monitor), programColour); }, 10000))
        << monitorSample(*monitor).name().toStdString();
    app::testing::clickWidget(slate);
    // The slate's saved value is startingSoon while it is on, and none once it is off again.
    EXPECT_EQ(savedJson("local_camera.program_fx").value("slate", std::string()), "startingSoon");
    EXPECT_TRUE(waitUntil([&]() { return isDark(monitorSample(*monitor)); }, 5000))
        << monitorSample(*monitor).name().toStdString();
    shot(QStringLiteral("slate-on"));
    app::testing::clickWidget(slate);
    EXPECT_EQ(savedJson("local_camera.program_fx").value("slate", std::string()), "none");
    EXPECT_TRUE(waitUntil([&]() { return isNear(monitorSample(*monitor), programColour); }, 5000));

    // Program picker: a picture from the file dialog goes on program as the studio's own copy, and back.
    const QString picture = QDir::homePath() + QStringLiteral("/pic.png");
    QImage still(320, 180, QImage::Format_RGB32);
    still.fill(kStillColour);
    ASSERT_TRUE(still.save(picture));
    app::ProgramMonitor* programMonitor = console->directorConsole()->programMonitor();
    const auto openProgramPicker = [&]() {
        // A picker still closing is waited out before the monitor is clicked for a new one.
        waitUntil([&]() { return window.findChild<app::SourcePickerDialog*>() == nullptr; });
        app::testing::clickWidget(monitor);
        return waitForVisible<app::SourcePickerDialog>(window);
    };
    app::SourcePickerDialog* programPicker = openProgramPicker();
    ASSERT_NE(programPicker, nullptr);
    EXPECT_EQ(programPicker->windowTitle(), QStringLiteral("Program source"));
    app::testing::clickWidget(programPicker->findChild<QWidget*>(QStringLiteral("pickerChooseImage")));
    pickImageFile(picture);
    ASSERT_TRUE(waitUntil([&]() { return !camera.state().programFx.programImagePath.empty(); }, 5000));
    const QFileInfo stashed(QString::fromStdString(camera.state().programFx.programImagePath));
    // The studio copies the file into fx_images under its app-data folder and puts the copy, not
    // the original, on program.
    EXPECT_EQ(stashed.absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/fx_images"));
    // The copy's name is thirteen digits, an underscore, then the original name, e.g.
    // "0123456789012_pic.png".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{13}_pic\\.png$")).match(stashed.fileName()).hasMatch())
        << stashed.fileName().toStdString();
    EXPECT_TRUE(stashed.isFile());
    EXPECT_EQ(savedJson("local_camera.program_fx").value("programImagePath", std::string()),
              stashed.filePath().toStdString());
    EXPECT_EQ(programMonitor->captionText(), QStringLiteral("Program image"));
    EXPECT_TRUE(waitUntil([&]() { return isNear(monitorSample(*monitor), kStillColour); }, 5000))
        << monitorSample(*monitor).name().toStdString();
    programPicker = openProgramPicker();
    ASSERT_NE(programPicker, nullptr);
    shot(QStringLiteral("program-picker-image"));
    // With a picture on program, no camera row carries a check mark.
    EXPECT_EQ(programPicker->findChild<QLabel*>(QStringLiteral("pickerRowCheck")), nullptr)
        << "a camera is checked while the picture is on program";
    auto* backToCamera = programPicker->findChild<QWidget*>(QStringLiteral("pickerClear"));
    ASSERT_NE(backToCamera, nullptr);
    EXPECT_EQ(backToCamera->findChild<QLabel*>(QStringLiteral("pickerRowTitle"))->text(), QStringLiteral("Back to camera"));
    app::testing::clickWidget(backToCamera);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().programFx.programImagePath.empty(); }));
    // The default "unread" tells a missing key apart from the empty path that going back to the
    // camera saves.
    EXPECT_EQ(savedJson("local_camera.program_fx").value("programImagePath", std::string("unread")), "");
    EXPECT_TRUE(waitUntil([&]() { return isNear(monitorSample(*monitor), programColour); }, 5000));

    // An empty ticker asks for its text first, and goes on with the text trimmed.
    app::AssetTile* ticker = pane->assets()->tiles()[3];
    app::testing::clickWidget(ticker);
    auto* tickerField = waitForVisible<QLineEdit>(window, QStringLiteral("fxTextField"));
    ASSERT_NE(tickerField, nullptr);
    // An empty ticker first asks for its text and stays off meanwhile.
    EXPECT_FALSE(camera.state().programFx.tickerEnabled) << "the ticker went on before it had a text";
    app::testing::typeText(tickerField, QStringLiteral("  hello "));
    app::testing::pressKey(tickerField, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().programFx.tickerEnabled; }));
    Json fx = savedJson("local_camera.program_fx");
    // "  hello " is saved trimmed, and the tile's label follows the text.
    EXPECT_EQ(fx.value("tickerText", std::string()), "hello");
    EXPECT_EQ(fx.value("tickerEnabled", false), true);
    EXPECT_EQ(ticker->spec().label, QStringLiteral("hello"));

    // An image from the add menu, resized from its menu to the end of the slider.
    app::testing::clickWidget(pane->assets()->findChild<QWidget*>(QStringLiteral("assetAddTile")));
    auto* imageOption = waitForVisible<QWidget>(window, QStringLiteral("addOption:image"));
    ASSERT_NE(imageOption, nullptr);
    app::testing::clickWidget(imageOption);
    pickImageFile(picture);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().programFx.imageOverlays.size() == 1; }, 5000));
    // The new image overlay comes first among the asset tiles, labelled "Image 1".
    app::AssetTile* image = pane->assets()->tiles().front();
    EXPECT_EQ(image->spec().label, QStringLiteral("Image 1"));
    hold(image, 700);
    auto* resize = waitForVisible<QWidget>(window, QStringLiteral("assetMenuResize"));
    ASSERT_NE(resize, nullptr);
    app::testing::clickWidget(resize);
    auto* sizeDialog = waitForVisible<app::AssetSizeDialog>(window);
    ASSERT_NE(sizeDialog, nullptr);
    shot(QStringLiteral("image-size"));
    // End moves the slider to its maximum, which the studio saves at once as a scale of 0.95 and
    // shows as 95%.
    app::testing::pressKey(sizeDialog->slider(), Qt::Key_End);
    fx = savedJson("local_camera.program_fx");
    ASSERT_TRUE(fx["imageOverlays"].is_array() && fx["imageOverlays"].size() == 1) << fx.dump();
    EXPECT_NEAR(fx["imageOverlays"][0].value("scale", 0.0), 0.95, 1e-9);
    EXPECT_EQ(sizeDialog->valueText(), QStringLiteral("95%"));
    app::testing::clickWidget(sizeDialog->findChild<QWidget*>(QStringLiteral("assetSizeDone")));
    EXPECT_TRUE(waitUntil([&]() { return window.findChild<app::AssetSizeDialog*>() == nullptr; }));

    // The menu sheet records: the clock runs, the file grows, the count follows.
    console->openMenu();
    auto* stack = waitForVisible<app::SecondaryStack>(window);
    ASSERT_NE(stack, nullptr);
    shot(QStringLiteral("menu-sheet"));

    app::RecordCard* record = stack->recordCard();
    // Tab 2 shows the record card.
    stack->setTab(2);
    ASSERT_TRUE(waitUntil([&]() { return record->isVisible(); }));
    const QString countBefore = record->countText();
    record->toggleButton()->click();
    ASSERT_TRUE(waitUntil([&]() { return record->clockText() == QStringLiteral("00:03"); }, 10000))
        << record->clockText().toStdString();
    // The recording lands as one WAV in the Documents folder the parent made inside the temporary
    // home.
    const QDir recordings(QDir::homePath() + QStringLiteral("/Documents/Recordings"));
    const QFileInfoList files = recordings.entryInfoList({QStringLiteral("*.wav")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << recordings.path().toStdString();
    const qint64 sizeAtThree = QFileInfo(files.front().filePath()).size();
    pumpEvents(1500);
    // The file grows in the 1.5 s after the clock reads 00:03, so recording goes on.
    EXPECT_GT(QFileInfo(files.front().filePath()).size(), sizeAtThree);
    shot(QStringLiteral("menu-recording"));
    record->toggleButton()->click();
    // The count moves from zero to one recording once the recording stops.
    EXPECT_EQ(countBefore, QStringLiteral("0 recordings"));
    EXPECT_TRUE(waitUntil([&]() { return record->countText() == QStringLiteral("1 recording"); }, 5000))
        << record->countText().toStdString();

    // "Start all" from the sheet takes the one channel live to the loopback RTMP server, and back.
    app::ProgramFx withVideo = camera.state().programFx;
    withVideo.videoOutEnabled = true;
    // The whole program settings are written back with video output turned on, before the channel
    // is started.
    camera.setProgramFx(withVideo);
    stack->setTab(1);
    app::RadioSecondaryCard* radio = stack->radioCard();
    ASSERT_TRUE(waitUntil([&]() { return radio->isVisible(); }));
    EXPECT_EQ(radio->toggleButton()->text(), QStringLiteral("Start all"));
    // The shape bar as the console paints it (the sheet is no child of the console), before it locks.
    auto* shape = window.findChild<app::AspectQuickBar*>();
    ASSERT_NE(shape, nullptr);
    const auto shapeImage = [&]() { return shape->parentWidget()->grab(shape->geometry()).toImage(); };
    // Left inside a segment's rounded end, clear of its centred label.
    const auto segmentSpot = [&](app::ProgramAspect aspect) {
        const QRectF segment = shape->segmentRect(aspect);
        // The spot sits half a segment height in from the left edge, in the rounded end; for a
        // segment at x 10, 30 high, that is x 25 on its centre line.
        return QPointF(segment.left() + segment.height() / 2, segment.center().y()).toPoint();
    };
    // The selected pill's colour is sampled before going live, as the unlocked reference.
    const QColor openPill = shapeImage().pixelColor(segmentSpot(app::ProgramAspect::landscape16x9));
    radio->toggleButton()->click();
    // Connecting to the RTMP server may take up to 30 seconds.
    EXPECT_TRUE(waitUntil([&]() { return radio->pillText() == QStringLiteral("1 ON AIR"); }, 30000))
        << radio->pillText().toStdString();
    EXPECT_EQ(stack->sessionCard()->rtmpRow()->value(), QStringLiteral("1/1"));
    shot(QStringLiteral("menu-on-air"));
    // While live the shape is locked: "1:1" changes nothing, and the bar is drawn at half strength.
    ASSERT_TRUE(waitUntil([&]() { return shape->isLocked(); }));
    // A click on the square segment while locked must leave the saved and current aspect at 16:9.
    app::testing::clickAt(shape, shape->segmentRect(app::ProgramAspect::square1x1).center());
    EXPECT_EQ(savedJson("local_camera.program_fx").value("aspect", std::string()), "landscape16x9");
    EXPECT_EQ(camera.state().programFx.aspect, app::ProgramAspect::landscape16x9);
    const QImage locked = shapeImage();
    const QColor lockedPill = locked.pixelColor(segmentSpot(app::ProgramAspect::landscape16x9));
    const QColor lockedTrack = locked.pixelColor(segmentSpot(app::ProgramAspect::square1x1));
    // Half the pill's own colour over the track beneath it.
    const QColor half((openPill.red() + lockedTrack.red()) / 2, (openPill.green() + lockedTrack.green()) / 2,
                      (openPill.blue() + lockedTrack.blue()) / 2);
    EXPECT_TRUE(isNear(lockedPill, half.rgb(), 6))
        << lockedPill.name().toStdString() << " open " << openPill.name().toStdString() << " track "
        << lockedTrack.name().toStdString();
    radio->toggleButton()->click();
    // Stopping returns the button to "Start all" and the RTMP row to none of one channel live.
    EXPECT_TRUE(waitUntil([&]() { return radio->toggleButton()->text() == QStringLiteral("Start all"); }, 20000));
    EXPECT_EQ(stack->sessionCard()->rtmpRow()->value(), QStringLiteral("0/1"));

    // Role "Off" from the sheet: the sheet goes, the role choice takes the window.
    stack->setTab(0);
    // Tab 0 holds the role card; choosing off closes the sheet and shows the role choice screen.
    app::testing::clickWidget(stack->roleCard()->roleButton(app::LocalCameraRole::off));
    EXPECT_NE(waitForVisible<app::RoleSelectScreen>(window, QString(), 10000), nullptr);
    EXPECT_TRUE(waitUntil([&]() { return window.findChildren<app::BottomSheet*>().isEmpty(); }));
    // The off role is saved as well.
    EXPECT_EQ(savedText("local_camera.role"), "off");
}

// The stream cameras' addresses on a loopback server, as motion-JPEG cameras.
QString streamUrls(const SolidMjpegServer& server)
{
    QStringList all;
    // Addresses run cam0.mjpg to cam8.mjpg, the same names the parent serves its pictures under.
    for (int index = 0; index < kStreamCameras; ++index)
        all << server.urlOf(QStringLiteral("cam%1.mjpg").arg(index));
    return all.join(QLatin1Char(','));
}

TEST(ConsolePartsStudio, TheWiredPartsActOnTheRealStudioAndWhatItSaves)
{
    std::vector<std::pair<QString, QRgb>> pictures;
    for (int index = 0; index < kStreamCameras; ++index)
        pictures.emplace_back(QStringLiteral("cam%1").arg(index), kColours[std::size_t(index)]);
    const SolidMjpegServer cameras(pictures, QSize(320, 180));
    ASSERT_TRUE(cameras.isRunning());
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // One enabled channel, "main", points at the loopback RTMP server with the stream key "parts".
    const std::string channels =
        Json::array({{{"id", "main"},
                      {"name", "Main"},
                      {"isEnabled", true},
                      {"config", {{"serverUrl", server.serverUrl()}, {"streamKey", "parts"}}}}})
            .dump();
    // Each language gets its own fresh temporary home, so nothing the Thai run saved reaches the
    // English run.
    for (const QString& language : {QStringLiteral("th"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
        // Fresh but for one channel to the loopback server.
        ASSERT_TRUE(app::JsonFilePreferences(home.path() + QStringLiteral("/.config"))
                        .setString(app::BroadcastViewModel::kChannelsKey, QString::fromStdString(channels)));
        QString output;
        // The child runs only the disabled session test, in the given home and language.
        EXPECT_EQ(runChildTest({.filter = QStringLiteral("ConsolePartsStudioChild.DISABLED_Session"),
                                .home = home.path(),
                                .language = language,
                                .adjust =
                                    [&](QProcessEnvironment& environment) {
                                        // The child reads these addresses back from
                                        // VLM_PARTS_STREAMS and needs exactly nine.
                                        environment.insert(QStringLiteral("VLM_PARTS_STREAMS"), streamUrls(cameras));
                                        environment.insert(QStringLiteral("VELMORANT_CAMERA"), QStringLiteral("synthetic"));
                                    }},
                               &output),
                  0)
            << output.toStdString();
        // The PASSED line shows the one test really ran, since a run matching no test also exits
        // with 0.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        // The pane screenshot for this language proves the child got past the multiview and hotkey
        // steps.
        EXPECT_TRUE(QFileInfo::exists(kShots + QStringLiteral("/pane-") + language + QStringLiteral(".png")));
    }
}

}  // namespace
}  // namespace vlm::test::console_parts
