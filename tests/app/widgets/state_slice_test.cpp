/*
 * Tests that a widget bound to a slice of the local camera view model's state is refreshed only
 * when the value it shows changes. ActiveCameraLabel binds a QLabel through bindCameraSlice with
 * the fields it reads, a selector that derives the active camera's name and an apply step that
 * sets the text, and it counts how often each runs. The fixture loads a model with two cameras,
 * selects the front one and counts every changed signal, so each case can first prove its change
 * was published. A second test checks which fields each publication reports as changed.
 */
#include "viewmodels/camera/local_camera_slice.h"

#include "app/viewmodels/camera/camera_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

namespace vlm::app {
namespace {

using test::CameraFixture;

// A label that shows the active local camera's name and counts how often it was touched.
struct ActiveCameraLabel {
    // The tests expect the binding to apply once during construction, so a fresh label already
    // shows the active camera and has updates at 1.
    explicit ActiveCameraLabel(const LocalCameraViewModel& camera)
    {
        // The field list tells the slice which state fields feed the selector; the first test
        // expects the selector to run only when a publication changes one of them.
        bindCameraSlice(
            &label, camera, {LocalCameraField::localCameras, LocalCameraField::localActiveCameraId},
            [this](const LocalCameraVmState& state) {
                // Counted apart from updates, so a test can tell a publication the slice skipped
                // from one it looked at but found unchanged.
                ++selections;
                const LocalCameraSource* active = state.localActiveCamera();
                // With no active camera the selected value is an empty string.
                return active ? QString::fromStdString(active->name) : QString();
            },
            [this](const QString& name) {
                label.setText(name);
                ++updates;
            });
    }

    QLabel label;
    int selections = 0;
    int updates = 0;
};

class StateSliceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera.createLoaded();
        camera.viewModel->addOrUpdateLocalCamera({.name = "Front", .id = "cam-front"});
        camera.viewModel->addOrUpdateLocalCamera({.name = "Back", .id = "cam-back"});
        camera.viewModel->selectLocalCamera("cam-front");
        ASSERT_EQ(camera.state().localActiveCameraId, std::optional<std::string>("cam-front"));
        // Connected after the setup changes, so publications counts only what each test does.
        QObject::connect(camera.viewModel.get(), &StateNotifierBase::changed, [this]() { ++publications; });
    }

    CameraFixture camera;
    int publications = 0;
};

TEST_F(StateSliceTest, AChangeTheWidgetDoesNotShowLeavesItUntouched)
{
    ActiveCameraLabel shown(*camera.viewModel);
    ASSERT_EQ(shown.updates, 1);
    ASSERT_EQ(shown.label.text(), QStringLiteral("Front"));
    QLabel* const widget = &shown.label;

    const struct {
        const char* name;
        std::function<void(LocalCameraViewModel&)> change;
        // Whether the slice must look at the state (a field it reads changed) or may skip it.
        bool isLookedAt;
    } cases[] = {
        {"a new pairing code", [](LocalCameraViewModel& model) { model.regeneratePairingCode(); }, false},
        {"the clock and a log line",
         [](LocalCameraViewModel& model) {
             model.setState(model.state().copyWith({.logs = std::vector<CameraLogLine>{"hello"}, .nowMs = 42}));
         },
         false},
        {"the microphone switch",
         [](LocalCameraViewModel& model) { model.setState(model.state().copyWith({.localMicEnabled = true})); }, false},
        {"the other camera renamed",
         [](LocalCameraViewModel& model) { model.addOrUpdateLocalCamera({.name = "Back wide", .id = "cam-back"}); },
         true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const int publishedBefore = publications;
        const int selectionsBefore = shown.selections;
        // Renaming the inactive camera changes localCameras, so the selector runs, but it still
        // yields Front and updates stays at 1; the other cases touch no bound field and must not
        // run the selector at all.
        entry.change(*camera.viewModel);
        ASSERT_GT(publications, publishedBefore) << "the change was not published";
        EXPECT_EQ(shown.updates, 1);
        EXPECT_EQ(shown.selections > selectionsBefore, entry.isLookedAt);
    }

    // Renaming the active camera changes the selected name, so updates goes from 1 to 2, and the
    // same QLabel object stays in place.
    camera.viewModel->addOrUpdateLocalCamera({.name = "Front wide", .id = "cam-front"});
    EXPECT_EQ(shown.updates, 2);
    EXPECT_EQ(shown.label.text(), QStringLiteral("Front wide"));
    EXPECT_EQ(&shown.label, widget);

    // The back camera shows the name it got in the last case, Back wide.
    camera.viewModel->selectLocalCamera("cam-back");
    EXPECT_EQ(shown.updates, 3);
    EXPECT_EQ(shown.label.text(), QStringLiteral("Back wide"));
}

TEST_F(StateSliceTest, TheCameraSaysWhichFieldsAPublicationChanged)
{
    LocalCameraViewModel& model = *camera.viewModel;
    model.selectLocalCamera("cam-back");
    // Only the fields of the latest publication are reported, not the earlier setup changes.
    EXPECT_EQ(model.changedFields(), LocalCameraFieldSet({LocalCameraField::localActiveCameraId}));

    model.setState(model.state().copyWith({.localMicEnabled = true, .joinToken = std::string("t")}));
    const std::vector<std::string_view> expected{"localMicEnabled", "joinToken"};
    EXPECT_EQ(model.changedFields().names(), expected);

    // An equal state goes through setState yet reports no changed field.
    model.setState(model.state());
    EXPECT_TRUE(model.changedFields().isEmpty());
}

}  // namespace
}  // namespace vlm::app
