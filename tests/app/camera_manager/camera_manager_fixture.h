#pragma once

#include "app/start/start_fixture.h"
#include "app/widget_input.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "views/screens/camera/manager/local_camera_manager_frame.h"
#include "views/screens/camera/manager/local_cameras_screen.h"
#include "views/screens/camera/manager/mode_card.h"
#include "views/screens/camera/show_local_camera_manager.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace vlm::app::testing {

// The camera view model on a recording transport, loaded, and a shown top-level window that
// the manager opens over.
class CameraManagerFixture : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        ASSERT_TRUE(loadCamera());
        window = std::make_unique<QWidget>();
        window->resize(1280, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(vlm::test::waitUntil([&]() { return window->isVisible() && window->isActiveWindow(); }));
    }

    void TearDown() override
    {
        window.reset();
        StartFixture::TearDown();
    }

    LocalCameraManagerFrame* openManager()
    {
        auto* frame = new LocalCameraManagerFrame(window.get(), camera());
        vlm::test::pumpEvents(10);
        return frame;
    }

    void setState(const std::function<void(LocalCameraVmState&)>& change)
    {
        LocalCameraVmState next = camera().state();
        change(next);
        camera().setState(next);
    }

    static LocalCameraSource source(std::string id, std::string name,
                                    LocalCameraSourceKind kind = LocalCameraSourceKind::externalStream,
                                    std::string streamUrl = "http://10.0.0.9:47502/s.mjpg", std::string deviceId = "")
    {
        LocalCameraSource camera;
        camera.id = std::move(id);
        camera.name = std::move(name);
        camera.kind = kind;
        camera.streamUrl = std::move(streamUrl);
        camera.deviceId = std::move(deviceId);
        return camera;
    }

    void setCameras(std::vector<LocalCameraSource> cameras, std::optional<std::string> activeId = std::nullopt)
    {
        setState([&](LocalCameraVmState& state) {
            state.localCameras = std::move(cameras);
            state.localActiveCameraId = std::move(activeId);
        });
    }

    QString snackText() const
    {
        SnackBar* bar = SnackMessenger::of(window.get())->currentBar();
        return bar ? bar->text() : QString();
    }

    template <class T>
    T* waitForChild(const QString& name = QString())
    {
        T* found = nullptr;
        vlm::test::waitUntil([&]() {
            found = window->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        });
        return found;
    }

    std::unique_ptr<QWidget> window;
};

}  // namespace vlm::app::testing
