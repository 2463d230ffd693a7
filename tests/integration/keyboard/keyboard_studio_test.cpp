// The studio run from the keyboard alone, keys typed through the X server with xdotool: Tab and
// Return through the role choice and the console's tiles, Esc over the Effects sheet's dialog,
// over the camera manager's dialog and on the support check page, the focus read back.
#include "app/fx_sheet/fx_sheet_lookup.h"
#include "integration/playlist_screen/studio_session.h"
#include "support/child_test_run.h"
#include "support/studio_start.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/camera/manager/camera_source_dialog.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/screens/camera/show_local_camera_manager.h"
#include "views/screens/live/fx/fx_toolbar.h"
#include "views/screens/live/live_video_screen.h"
#include "views/screens/live/parts/scenes/add_scene_tile.h"
#include "views/screens/live/parts/scenes/scene_tile.h"
#include "views/screens/settings/desktop_support_check_screen.h"
#include "views/start/role_card.h"
#include "views/start/role_select_screen.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/focus_ring.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/page_stack.h"
#include "views/widgets/toggle_switch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

const QString kConsoleShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/console");
const QString kCameraShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/cameras");

// Keys as the user types them, through the X server to the window that has the input focus.
bool keys(const QStringList& names)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("40")} + names);
    const bool done = tool.waitForFinished(20000) && tool.exitCode() == 0;
    pumpEvents(150);
    return done;
}

bool key(const QString& name)
{
    return keys({name});
}

template <class T>
T* shown(QWidget& root, const QString& name = QString())
{
    for (T* candidate : root.findChildren<T*>(name)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

QString focusName()
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? QString::fromLatin1(focused->metaObject()->className()) + QLatin1Char('#') + focused->objectName()
                   : QStringLiteral("nothing");
}

// Tabs until the focus is on a widget that passes, at most `limit` times.
template <class Check>
bool tabTo(Check&& check, int limit = 120)
{
    for (int step = 0; step < limit; ++step) {
        if (QApplication::focusWidget() && check(QApplication::focusWidget()))
            return true;
        if (!key(QStringLiteral("Tab")))
            return false;
    }
    return QApplication::focusWidget() && check(QApplication::focusWidget());
}

void shoot(StudioSession& studio, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString relative = QDir(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots")).relativeFilePath(folder);
    EXPECT_TRUE(studio.screenshot(relative + QLatin1Char('/') + name + QStringLiteral("_en.png"))) << name.toStdString();
}

TEST(KeyboardStudioChild, DISABLED_Session)
{
    StudioSession studio;
    ASSERT_TRUE(studio.isReady()) << studio.error.toStdString();
    app::RoleSelectScreen* choice = nullptr;
    ASSERT_TRUE(waitUntil(
        [&]() { return (choice = shown<app::RoleSelectScreen>(studio.window)) && !choice->mainCard()->size().isEmpty(); },
        20000));
    // No window manager runs: the window is given the X input focus as a click would.
    QProcess focus;
    focus.start(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(studio.window.winId())});
    ASSERT_TRUE(focus.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&]() { return studio.window.isActiveWindow(); }, 5000));

    // The role choice: Tab goes from card to card with a ring; Return on Main chooses it.
    ASSERT_TRUE(key(QStringLiteral("Tab")));
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == choice->recordCard(); }, 4)) << focusName().toStdString();
    EXPECT_EQ(app::FocusRing::ringedWidget(), choice->recordCard());
    ASSERT_TRUE(key(QStringLiteral("shift+Tab")));
    ASSERT_EQ(QApplication::focusWidget(), choice->mainCard()) << focusName().toStdString();
    EXPECT_EQ(app::FocusRing::ringedWidget(), choice->mainCard());
    shoot(studio, kConsoleShots, QStringLiteral("keyboard_role_choice_main"));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    auto& camera = studio.find<app::AppRoot>(QString())->providers().read<app::LocalCameraViewModel>();
    ASSERT_TRUE(waitUntil([&]() { return camera.state().role == app::LocalCameraRole::main; }, 10000));
    app::LiveVideoScreen* console = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (console = shown<app::LiveVideoScreen>(studio.window)) != nullptr; }, 15000));
    pumpEvents(500);

    // The console's scene tiles: Return on the add tile saves a scene, Return on a scene applies it.
    // A layout is something a scene can keep.
    camera.setProgramLayoutMode(app::CameraPresetLayoutMode::sideBySide);
    auto* addScene = shown<app::AddSceneTile>(*console);
    ASSERT_NE(addScene, nullptr);
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == addScene; })) << focusName().toStdString();
    EXPECT_EQ(app::FocusRing::ringedWidget(), addScene);
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(key(QStringLiteral("space")));
    ASSERT_TRUE(waitUntil([&]() { return camera.state().savedPresets.size() == 2; }))
        << camera.state().savedPresets.size();
    const std::string first = camera.state().savedPresets.front().id;
    camera.applyPreset(camera.state().savedPresets.back().id);
    ASSERT_TRUE(waitUntil([&]() { return camera.state().activePresetId != first; }));
    ASSERT_TRUE(tabTo([&](QWidget* widget) {
        auto* tile = qobject_cast<app::SceneTile*>(widget);
        return tile && tile->scene().id == first;
    })) << focusName().toStdString();
    shoot(studio, kConsoleShots, QStringLiteral("keyboard_scene_tile_focus"));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(waitUntil([&]() { return camera.state().activePresetId == first; }));

    // The camera and graphics tiles are in the Tab order too, with the ring.
    for (const char* kind : {"vlm::app::MultiviewTile", "vlm::app::AssetTile"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(tabTo([&](QWidget* widget) { return widget->inherits(kind); })) << focusName().toStdString();
        EXPECT_EQ(app::FocusRing::ringedWidget(), QApplication::focusWidget());
    }
    shoot(studio, kConsoleShots, QStringLiteral("keyboard_asset_tile_focus"));

    // The Effects sheet: the ticker's switch, pressed with Space, opens its text dialog; Esc
    // closes the dialog alone and gives the focus back to the switch; the next Esc closes the sheet.
    console->showFxSheet();
    app::FxToolbar* toolbar = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (toolbar = shown<app::FxToolbar>(studio.window)) != nullptr; }));
    toolbar->selectTab(app::FxTab::branding);
    pumpEvents(600);
    auto* ticker = app::testing::sheetTrailing<app::ToggleSwitch>(toolbar, QStringLiteral("News ticker"));
    ASSERT_NE(ticker, nullptr);
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == ticker; }, 60)) << focusName().toStdString();
    ASSERT_TRUE(key(QStringLiteral("space")));
    QPointer<app::ModalDialog> dialog;
    ASSERT_TRUE(waitUntil([&]() { return (dialog = shown<app::ModalDialog>(studio.window)) != nullptr; }));
    pumpEvents(300);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << focusName().toStdString();
    shoot(studio, kConsoleShots, QStringLiteral("keyboard_fx_dialog"));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitUntil([&]() { return !dialog || !dialog->isVisible(); }));
    QPointer<app::FxToolbar> sheetContent = toolbar;
    EXPECT_TRUE(sheetContent && sheetContent->isVisible()) << "Esc closed the sheet under the dialog";
    EXPECT_EQ(QApplication::focusWidget(), ticker) << focusName().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitUntil([&]() { return !sheetContent || !sheetContent->isVisible(); }))
        << "Esc after the dialog did not close the sheet";
    pumpEvents(300);

    // The camera manager: its dialog opens with the focus in the name field, so typing lands
    // there; Esc closes only the dialog, then the manager.
    app::launch(app::showLocalCameraManager(&studio.window, camera));
    QPointer<app::LocalCameraManagerFrame> manager;
    ASSERT_TRUE(waitUntil([&]() { return (manager = studio.find<app::LocalCameraManagerFrame>(QString())) != nullptr; }));
    pumpEvents(500);
    app::launch(manager->screen()->showCameraDialog(std::nullopt));
    QPointer<app::CameraSourceDialog> cameraDialog;
    ASSERT_TRUE(waitUntil([&]() { return (cameraDialog = shown<app::CameraSourceDialog>(studio.window)) != nullptr; }));
    ASSERT_TRUE(keys({QStringLiteral("C"), QStringLiteral("a"), QStringLiteral("m")}));
    EXPECT_EQ(cameraDialog->nameField()->text(), QStringLiteral("Cam"));
    shoot(studio, kCameraShots, QStringLiteral("keyboard_manager_dialog"));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitUntil([&]() { return !cameraDialog || !cameraDialog->isVisible(); }));
    EXPECT_TRUE(manager && manager->isVisible()) << "Esc closed the manager behind the dialog";
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitUntil([&]() { return !manager || !manager->isVisible(); }));

    // The support check page: Return on its row opens it, Esc leaves it for the row again.
    ASSERT_NE(showDestination(studio.window, app::NavId::settings), nullptr);
    pumpEvents(400);
    QWidget* row = shown<QWidget>(studio.window, QStringLiteral("supportCheckRow"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == row; })) << focusName().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Return")));
    QPointer<app::DesktopSupportCheckScreen> support;
    ASSERT_TRUE(waitUntil([&]() { return (support = shown<app::DesktopSupportCheckScreen>(studio.window)) != nullptr; }));
    waitUntil([&]() { return support->report().has_value(); }, 10000);
    shoot(studio, kConsoleShots, QStringLiteral("keyboard_support_check"));
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(waitUntil([&]() { return !support || !support->isVisible(); })) << "Esc did not leave the page";
    EXPECT_EQ(QApplication::focusWidget(), row) << focusName().toStdString();
}

TEST(KeyboardStudio, TabReturnAndEscRunTheStudio)
{
    QTemporaryDir home;
    QString output;
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("KeyboardStudioChild.DISABLED_Session"),
                            .home = home.path(),
                            .language = QStringLiteral("en")},
                           &output),
              0)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kConsoleShots + QStringLiteral("/keyboard_scene_tile_focus_en.png")));
}

}  // namespace
}  // namespace vlm::test
