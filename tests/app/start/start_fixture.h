#pragma once

#include "l10n/app_localizations.h"
#include "platform/memory_preferences.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace vlm::app::testing {

// The camera view model on preferences in memory, for the start screens.
class StartFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        providers.provide<LocalCameraViewModel>(
            [this](ProviderContainer&) { return std::make_unique<LocalCameraViewModel>(preferences); });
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
        return test::waitUntil([&]() { return !camera().state().localNodeId.isEmpty(); });
    }

    // Pages the gate let go of are deleted once control is back in the event loop.
    static void deleteReleasedPages() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void publish(LocalCameraRole role, const QString& nodeId, bool chosen)
    {
        camera().setState(LocalCameraVmState{role, nodeId, chosen});
    }

    MemoryPreferences preferences;
    ProviderContainer providers;
};

}  // namespace vlm::app::testing
