/*
 * Fixture that builds the Radio screen on real view models. A ProviderContainer gets factories for
 * the playlist library, audio, broadcast and sound pad view models, all sharing one in-memory
 * preferences store and a temporary documents folder, while the audio and broadcast bridges talk
 * to a FakeHost. SetUp forces English text, creates the broadcast model, waits out the host calls
 * its load sends and clears them, so each test's call log starts empty. Tests then call
 * openScreen, drive the host with sendBroadcastEvent and sendMeters, and read host calls through
 * methods(). TearDown drops the screen before disposing the providers and restoring the locale.
 */
#pragma once

#include "support/fake_audio_bridge.h"
#include "support/fake_host.h"
#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/memory_preferences.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/sound_pad_view_model.h"
#include "views/screens/radio/audio_broadcast_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app::testing {

// The Radio screen on the real view models, a scripted host and preferences in memory.
class RadioScreenFixture : public ::testing::Test {
protected:
    using Map = engine::EncodableMap;

    void SetUp() override
    {
        // If the temporary folder could not be created, SetUp stops here and the test body does
        // not run. Every documentsDirectory lambda below returns this folder's path.
        ASSERT_TRUE(documents.isValid());
        // English is forced so the expected UI strings match; TearDown removes the override.
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        const QString folder = documents.path();
        providers.provide<PlaylistLibraryViewModel>([this, folder](ProviderContainer&) {
            return std::make_unique<PlaylistLibraryViewModel>(preferences, [folder]() { return std::optional(folder); });
        });
        providers.provide<AudioViewModel>([this, folder](ProviderContainer&) {
            AudioViewModelEnvironment environment;
            environment.documentsDirectory = [folder]() { return std::optional(folder); };
            // Meter events pass the queue's 100 ms filter because this clock jumps ahead.
            environment.meterClockMs = [this]() { return meterClockMs; };
            // The duration callback does nothing here.
            return std::make_unique<AudioViewModel>(audioBridge, preferences, [](const QString&, double) {}, environment);
        });
        providers.provide<BroadcastViewModel>([this](ProviderContainer&) {
            return std::make_unique<BroadcastViewModel>(broadcastBridge, preferences, []() { return true; });
        });
        // The pad deck's calls go to a bridge of their own, so the host sees only the page's.
        providers.provide<SoundPadViewModel>([this, folder](ProviderContainer&) {
            SoundPadEnvironment environment = SoundPadEnvironment::standard();
            environment.documentsDirectory = [folder]() { return std::optional(folder); };
            return std::make_unique<SoundPadViewModel>(padBridge, preferences, environment);
        });
        // The broadcast model is read first, before waiting on the host calls its load sends.
        broadcast();
        // The six sound settings of the load.
        ASSERT_TRUE(test::waitUntil([this]() { return host.calls().size() >= 6; }));
        // Pumping after the count is reached lets the remaining replies land before the log is
        // cleared.
        test::pumpEvents(20);
        host.clearCalls();
    }

    void TearDown() override
    {
        // The screen goes first because it was built from the providers and the broadcast bridge.
        screen.reset();
        providers.dispose();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    BroadcastViewModel& broadcast() { return providers.read<BroadcastViewModel>(); }

    AudioBroadcastScreen& openScreen(int width = 1000, int height = 1400)
    {
        // A screen from an earlier call is destroyed and replaced.
        screen = std::make_unique<AudioBroadcastScreen>(providers, broadcastBridge);
        screen->resize(width, height);
        screen->show();
        test::pumpEvents(30);
        return *screen;
    }

    // An enabled channel with the given settings, made active.
    QString addChannel(const QString& name, const QString& serverUrl, const QString& key)
    {
        // A failed add records a test failure and falls back to an empty id instead of stopping
        // the test.
        const auto id = broadcast().addChannel(name);
        EXPECT_TRUE(id.has_value());
        broadcast().setActiveChannel(id.value_or(QString()));
        broadcast().setServerUrl(serverUrl);
        broadcast().setStreamKey(key);
        return id.value_or(QString());
    }

    void sendBroadcastEvent(Map payload)
    {
        host.sendEvent(BroadcastBridge::kEventChannel, engine::EncodableValue(std::move(payload)));
    }

    // A meter update from the host, far enough in time to be taken over.
    void sendMeters(double left, double right, double mic)
    {
        // Each update moves the clock 250 ms, past the 100 ms filter, so back-to-back calls are
        // never dropped as too close together.
        meterClockMs += 250;
        host.sendEvent(AudioBridge::kEventChannel,
                       engine::EncodableValue(Map{{"type", "vu"}, {"left", left}, {"right", right}}));
        host.sendEvent(AudioBridge::kEventChannel, engine::EncodableValue(Map{{"type", "micVu"}, {"level", mic}}));
        test::pumpEvents(5);
    }

    std::vector<std::string> methods() const { return host.methodNames(); }

    template <class T>
    T* find(const QString& objectName) const
    {
        // Searches the open screen, so openScreen must have run first.
        return screen->findChild<T*>(objectName);
    }

    void click(QAbstractButton* button)
    {
        // A null button ends this helper with a failure; the calling test goes on.
        ASSERT_NE(button, nullptr);
        button->click();
        test::pumpEvents(20);
    }

    QTemporaryDir documents;
    test::FakeHost host;
    MemoryPreferences preferences;
    // host is declared above both bridges, which are built from its messenger, because members
    // initialise in declaration order.
    AudioBridge audioBridge{&host.appMessenger(), true};
    test::FakeAudioBridge padBridge;
    BroadcastBridge broadcastBridge{&host.appMessenger(), true};
    qint64 meterClockMs = 0;
    // providers is declared after everything its factories capture, so it is destroyed before
    // them.
    ProviderContainer providers;
    std::unique_ptr<AudioBroadcastScreen> screen;
};

}  // namespace vlm::app::testing
