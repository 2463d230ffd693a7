#pragma once

#include "app/viewmodels/camera/camera_test_support.h"
#include "l10n/app_localizations.h"
#include "platform/memory_preferences.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/studio_view_models.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace vlm::app::testing {

// The camera view model on a recording transport (no LAN) and preferences in memory, for
// the start screens.
class StartFixture : public ::testing::Test {
protected:
    inline static const QString kRoleKey = QStringLiteral("local_camera.role");

    void SetUp() override
    {
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        // The studio's view models, as the pages the start leads to read them, on preferences in memory.
        provideStudioViewModels(providers);
        providers.provide<Preferences>([](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
        providers.provide<LocalCameraViewModel>([this](ProviderContainer&) {
            return std::make_unique<LocalCameraViewModel>(transport, [](bool) {}, preferences);
        });
    }

    void TearDown() override
    {
        providers.dispose();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    LocalCameraViewModel& camera() { return providers.read<LocalCameraViewModel>(); }

    // Lets the saved state load, so that only states published by hand follow.
    bool loadCamera()
    {
        return vlm::test::waitUntil([&]() { return camera().isLoaded() && !camera().state().localNodeId.empty(); });
    }

    void publish(LocalCameraRole role, const std::string& nodeId, bool chosen)
    {
        LocalCameraVmState next = camera().state();
        next.role = role;
        next.localNodeId = nodeId;
        next.roleChosenThisLaunch = chosen;
        camera().setState(next);
    }

    // Pages the gate let go of are deleted once control is back in the event loop.
    static void deleteReleasedPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    MemoryPreferences preferences;
    test::RecordingTransport transport;
    ProviderContainer providers;
};

}  // namespace vlm::app::testing
