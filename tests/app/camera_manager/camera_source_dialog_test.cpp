#include "camera_manager_fixture.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "viewmodels/camera/local_camera_store.h"
#include "views/screens/camera/manager/camera_source_dialog.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vlm::app::testing {
namespace {

class CameraSourceDialogTest : public CameraManagerFixture {
protected:
    // The manager's camera flow, opened over the window, for camera (or a new one).
    CameraSourceDialog* openDialog(std::optional<LocalCameraSource> edited = std::nullopt)
    {
        screen = std::make_unique<LocalCamerasScreen>(camera(), window.get());
        screen->resize(window->size());
        screen->show();
        launch(screen->showCameraDialog(std::move(edited)));
        return waitForChild<CameraSourceDialog>();
    }

    static void replaceText(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        field->del();
        if (!text.isEmpty())
            typeText(field, text);
    }

    void TearDown() override
    {
        screen.reset();
        CameraManagerFixture::TearDown();
    }

    std::unique_ptr<LocalCamerasScreen> screen;
};

TEST_F(CameraSourceDialogTest, BlankNameIsRefusedUntilANameIsTypedThenStoredTrimmed)
{
    setCameras({});
    CameraSourceDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Add camera");
    EXPECT_EQ(dialog->nameField()->text(), "");
    EXPECT_EQ(dialog->kindField()->currentText(), "External stream");
    EXPECT_EQ(dialog->resolutionField()->text(), "1080p");
    EXPECT_EQ(dialog->fpsField()->text(), "30");
    EXPECT_TRUE(dialog->nameField()->hasFocus());

    typeText(dialog->nameField(), "   ");
    dialog->submit();
    EXPECT_TRUE(dialog->nameError()->isVisible());
    EXPECT_EQ(dialog->nameError()->text(), "Enter a camera name");
    typeText(dialog->nameField(), "x");
    EXPECT_FALSE(dialog->nameError()->isVisible());

    replaceText(dialog->nameField(), " Cam 1 ");
    EXPECT_FALSE(dialog->nameError()->isVisible());
    pressKey(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localCameras.size() == 1; }));
    EXPECT_EQ(camera().state().localCameras[0].name, "Cam 1");
}

TEST_F(CameraSourceDialogTest, FrameRateTextBecomesAWholeNumberWithinRange)
{
    struct FpsCase {
        const char* typed;
        int stored;
    };
    for (const FpsCase fpsCase : {FpsCase{"abc", 30}, FpsCase{"0", 1}, FpsCase{"500", 120}, FpsCase{" 25 ", 25}}) {
        setCameras({});
        CameraSourceDialog* dialog = openDialog();
        ASSERT_TRUE(dialog);
        typeText(dialog->nameField(), "Cam");
        replaceText(dialog->fpsField(), QString::fromLatin1(fpsCase.typed));
        clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("cameraDialogOk")));
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localCameras.size() == 1; })) << fpsCase.typed;
        const LocalCameraSource stored = camera().state().localCameras[0];
        EXPECT_EQ(stored.fps, fpsCase.stored) << fpsCase.typed;
        EXPECT_TRUE(cameraSourceSubtitle(stored).startsWith(QStringLiteral("1080p - %1 FPS - ").arg(fpsCase.stored)));
        // The saved state carries it too.
        camera().flushSaves();
        const auto saved = nlohmann::json::parse(preferences.getString(LocalCameraStore::kCameras).toStdString(),
                                                 nullptr, false);
        ASSERT_TRUE(saved.is_array() && saved.size() == 1) << fpsCase.typed;
        EXPECT_EQ(saved[0].value("fps", 0), fpsCase.stored) << fpsCase.typed;
        screen.reset();
    }
}

TEST_F(CameraSourceDialogTest, EditingADeviceCameraKeepsBothTextsAcrossKinds)
{
    LocalCameraSource stored = source("dev", "Desk cam", LocalCameraSourceKind::deviceCamera, "http://old/s.mjpg", "video2");
    setCameras({stored}, "dev");
    CameraSourceDialog* dialog = openDialog(stored);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Edit camera");
    EXPECT_EQ(dialog->kindField()->currentText(), "Device camera");
    EXPECT_TRUE(dialog->deviceIdField()->isVisible());
    EXPECT_FALSE(dialog->urlField()->isVisible());
    EXPECT_EQ(dialog->deviceIdField()->text(), "video2");

    dialog->kindField()->setCurrentIndex(0);
    EXPECT_TRUE(dialog->urlField()->isVisible());
    EXPECT_EQ(dialog->urlField()->text(), "http://old/s.mjpg");
    dialog->kindField()->setCurrentIndex(1);
    EXPECT_EQ(dialog->deviceIdField()->text(), "video2");

    replaceText(dialog->nameField(), "Desk cam 2");
    dialog->submit();
    ASSERT_TRUE(vlm::test::waitUntil([&]() { return camera().state().localCameras[0].name == "Desk cam 2"; }));
    EXPECT_EQ(camera().state().localCameras.size(), 1u);
    EXPECT_EQ(camera().state().localCameras[0].id, "dev");
}

TEST_F(CameraSourceDialogTest, EveryWayOutWithoutOkChangesNothing)
{
    setCameras({source("a", "Cam A")}, "a");
    camera().flushSaves();
    const std::map<QString, MemoryPreferences::Value> before = preferences.values();
    enum class Way { cancel, escape, clickBeside };
    for (const Way way : {Way::cancel, Way::escape, Way::clickBeside}) {
        CameraSourceDialog* dialog = openDialog(camera().state().localCameras[0]);
        ASSERT_TRUE(dialog);
        replaceText(dialog->nameField(), "Changed");
        QPointer<CameraSourceDialog> watched(dialog);
        switch (way) {
        case Way::cancel:
            clickWidget(dialog->findChild<QPushButton*>(QStringLiteral("cameraDialogCancel")));
            break;
        case Way::escape:
            pressKey(dialog->nameField(), Qt::Key_Escape);
            break;
        case Way::clickBeside:
            clickAt(dialog->parentWidget(), QPointF(4, 4));
            break;
        }
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return watched.isNull(); })) << static_cast<int>(way);
        vlm::test::pumpEvents(20);
        camera().flushSaves();
        EXPECT_EQ(camera().state().localCameras[0].name, "Cam A");
        EXPECT_EQ(preferences.values(), before);
        screen.reset();
    }
}

}  // namespace
}  // namespace vlm::app::testing
