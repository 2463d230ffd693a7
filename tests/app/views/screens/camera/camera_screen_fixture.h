#pragma once

#include "app/viewmodels/camera/camera_test_support.h"
#include "platform/memory_preferences.h"
#include "support/fake_audio_bridge.h"
#include "support/finish_task.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QWidget>

namespace vlm::app::test {

// An audio bridge that counts the microphone-preview references taken and given back.
class CountingMicBridge : public vlm::test::FakeAudioBridge {
public:
    QCoro::Task<bool> startMicPreview() override
    {
        ++starts;
        co_return true;
    }
    QCoro::Task<void> stopMicPreview() override
    {
        ++stops;
        co_return;
    }
    int held() const { return starts - stops; }

    int starts = 0;
    int stops = 0;
};

// A camera view model on a recording transport with a clock the test moves, provided with an
// audio view model, and a shown window for a screen or a sheet.
struct CameraScreenFixture {
    explicit CameraScreenFixture(LocalCameraRole role, CameraBackend* backend = nullptr)
    {
        camera.cameraBackend = backend;
        camera.createLoaded();
        vlm::test::finish(camera.viewModel->setRole(role));
        viewModel = camera.viewModel.get();
        providers.provide<LocalCameraViewModel>(
            [this](ProviderContainer&) { return std::move(camera.viewModel); });
        providers.provide<AudioViewModel>([this](ProviderContainer&) {
            return std::make_unique<AudioViewModel>(audio, audioPreferences, [](const QString&, double) {});
        });
        window.resize(1000, 720);
        window.show();
    }

    // The screens go before the view models they read.
    ~CameraScreenFixture()
    {
        qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        providers.dispose();
    }

    void change(const LocalCameraVmStateChanges& changes)
    {
        viewModel->setState(viewModel->state().copyWith(changes));
    }

    QString snackText() const
    {
        SnackBar* bar = SnackMessenger::of(const_cast<QWidget*>(&window))->currentBar();
        return bar != nullptr ? bar->text() : QString();
    }

    CameraFixture camera;
    LocalCameraViewModel* viewModel = nullptr;
    CountingMicBridge audio;
    MemoryPreferences audioPreferences;
    ProviderContainer providers;
    QWidget window;
};

}  // namespace vlm::app::test
