/*
 * Shared fixture for the recordings screen tests. It puts one fake host behind the audio,
 * broadcast and recording bridges, uses in-memory preferences, and fills a provider container with
 * factories that build the real view models on those bridges. SetUp pins the locale to English so
 * texts can be compared, registers the factories and builds the broadcast view model early; tests
 * then open the screen with openScreen. Each addFile grows listed, which becomes the host's
 * default listFiles reply, so a refresh shows exactly the files added. TearDown destroys the
 * screen before disposing the providers, then releases the locale.
 */
#pragma once

#include "app/widget_lookup.h"
#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/memory_preferences.h"
#include "platform/recording_bridge.h"
#include "support/fake_host.h"
#include "support/finish_task.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/screens/recordings/recordings_screen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace vlm::app::testing {

// The recordings screen on the real view models and bridges, a scripted host behind the
// channels, and a real recordings folder for the files the bridge renames itself.
class RecordingsScreenFixture : public ::testing::Test {
protected:
    using Map = engine::EncodableMap;

    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(QDir().mkpath(folder));
        // Texts are compared in English, so the locale is pinned here and released in TearDown.
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        const QString root = documents.path();
        providers.provide<PlaylistLibraryViewModel>([this, root](ProviderContainer&) {
            return std::make_unique<PlaylistLibraryViewModel>(preferences, [root]() { return std::optional(root); });
        });
        providers.provide<AudioViewModel>([this, root](ProviderContainer&) {
            AudioViewModelEnvironment environment;
            environment.documentsDirectory = [root]() { return std::optional(root); };
            // The meter clock reads the fixture's field, so a test can move time by setting
            // meterClockMs.
            environment.meterClockMs = [this]() { return meterClockMs; };
            return std::make_unique<AudioViewModel>(audioBridge, preferences, [](const QString&, double) {}, environment);
        });
        providers.provide<BroadcastViewModel>([this](ProviderContainer&) {
            return std::make_unique<BroadcastViewModel>(broadcastBridge, preferences, []() { return true; });
        });
        providers.provide<RecordingViewModel>([this](ProviderContainer&) {
            // The settings callback answers settingsStarted, so a test decides whether opening the
            // settings succeeds.
            return std::make_unique<RecordingViewModel>(recordingBridge, [this]() { return settingsStarted; });
        });
        // Every microphone preview start succeeds unless a test queues another reply.
        host.setDefaultSuccess("micPreviewStart", engine::EncodableValue(true));
        // Reading the broadcast view model builds it now, and the pump lets its startup calls
        // settle before any screen opens.
        providers.read<BroadcastViewModel>();
        test::pumpEvents(30);
    }

    void TearDown() override
    {
        // The screen is destroyed before the providers it was built from are disposed.
        screen.reset();
        providers.dispose();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    RecordingsScreen& openScreen(int width = 1000, int height = 1400)
    {
        screen = std::make_unique<RecordingsScreen>(providers, audioBridge);
        screen->resize(width, height);
        screen->show();
        test::pumpEvents(30);
        return *screen;
    }

    RecordingViewModel& recording() { return providers.read<RecordingViewModel>(); }

    // A real file in the recordings folder, listed by the host from now on.
    QString addFile(const QString& name, const QByteArray& content = "RIFF")
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The reported size is the content's byte count; every file gets the same creation time.
        listed.push_back(engine::EncodableValue(Map{{"filePath", path.toStdString()},
                                                    {"fileName", name.toStdString()},
                                                    {"sizeBytes", static_cast<int>(content.size())},
                                                    {"createdAtMs", 1700000000000LL}}));
        // The whole list so far becomes the default reply, so each later listing returns every
        // file added.
        host.setDefaultSuccess("listFiles", engine::EncodableValue(listed));
        return path;
    }

    void refresh()
    {
        // Refreshes through the view model and expects success, then pumps so the screen can
        // rebuild its rows.
        EXPECT_TRUE(test::finish(recording().refreshFiles()));
        test::pumpEvents(20);
    }

    void sendRecording(Map event)
    {
        host.sendEvent(RecordingBridge::kEventChannel, engine::EncodableValue(std::move(event)));
        test::pumpEvents(10);
    }

    std::size_t callsOf(const std::string& method) const
    {
        std::size_t count = 0;
        for (const auto& call : host.calls())
            count += call.method == method ? 1 : 0;
        return count;
    }

    QTemporaryDir documents;
    QString folder = documents.path() + "/Recordings";
    test::FakeHost host;
    MemoryPreferences preferences;
    AudioBridge audioBridge{&host.appMessenger(), true};
    BroadcastBridge broadcastBridge{&host.appMessenger(), true};
    // The bridges take the host's messenger, so they are declared after host; the recording bridge
    // also gets the recordings folder.
    RecordingBridge recordingBridge{&host.appMessenger(), true, folder};
    engine::EncodableList listed;
    bool settingsStarted = true;
    qint64 meterClockMs = 0;
    // Declared after the bridges and preferences its factories capture, so it is destroyed before
    // them.
    ProviderContainer providers;
    std::unique_ptr<RecordingsScreen> screen;
};

}  // namespace vlm::app::testing
