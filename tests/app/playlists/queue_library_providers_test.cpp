/*
 * An integration test that builds the studio's providers on real JSON-file preferences and on a
 * bridge to a fake host. It plays a queued track, sends position events through the host's event
 * channel, and checks that the library gets the first measured length only. It then checks that
 * disposing the providers leaves the playlists, the queue and the queue settings in the config
 * file.
 */
#include "queue_test_support.h"

#include "platform/json_file_preferences.h"
#include "viewmodels/playlist_library_view_model.h"

#include <QTemporaryDir>

namespace vlm::test {
namespace {

using app::AudioViewModel;
using app::PlaylistLibraryViewModel;

// The studio's registration: the library is made by the first length the queue measures,
// and quitting writes what the debounce timers still hold.
TEST(QueueAndLibraryProviders, LengthsReachTheLibraryOnceAndEverythingIsOnDiskAfterQuit)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    {
        app::JsonFilePreferences seeded(config.path());
        seeded.setString(PlaylistLibraryViewModel::kPlaylistsKey,
                         R"([{"id":"p","name":"Show","tracks":[{"id":"a","title":"A","filePath":"/music/a.mp3"}]}])");
    }
    FakeHost host;
    // loadTrack calls to the fake host succeed with true, so playTrack can finish.
    host.setDefaultSuccess("loadTrack", EncodableValue(true));
    app::AudioBridge bridge(&host.appMessenger(), true);
    app::ProviderContainer providers;
    providers.provide<app::Preferences>(
        [&config](app::ProviderContainer&) { return std::make_unique<app::JsonFilePreferences>(config.path()); });
    PlaylistLibraryViewModel::provide(providers);
    AudioViewModel::provide(providers, bridge);

    auto& queue = providers.read<AudioViewModel>();
    int delivered = 0;
    // Counts every event the bridge delivers to its subscribers. sendPosition waits on this count
    // because events from the host arrive asynchronously, and a check made straight after sending
    // could run before the model has seen the event.
    auto counter = bridge.events().subscribe([&delivered](const app::AudioEvent&) { ++delivered; });
    const auto sendPosition = [&](double position, double duration) {
        const int before = delivered;
        host.sendEvent(app::AudioBridge::kEventChannel,
                       EncodableValue(EncodableMap{{"type", "position"}, {"deck", "main"}, {"position", position},
                                                   {"duration", duration}}));
        ASSERT_TRUE(waitUntil([&]() { return delivered > before; }));
    };

    ASSERT_TRUE(queue.addTrack(makeTrack("a", "/music/a.mp3")));
    finish(queue.playTrack(0));
    sendPosition(0.5, 120.0);
    // The library is read only now, after the first length has been reported, and it already holds
    // the 120 s length for track a.
    auto& library = providers.read<PlaylistLibraryViewModel>();
    EXPECT_EQ(library.state().playlists.at(0).tracks.at(0).duration, 120.0);
    sendPosition(1.0, 150.0);
    // The second length, 150, is not passed on, so the library keeps 120.
    EXPECT_EQ(library.state().playlists.at(0).tracks.at(0).duration, 120.0) << "handed on once per run";

    // Dispose flushes the library's and the queue's pending debounced writes. A fresh
    // JsonFilePreferences then reads the file, much as a new start of the studio would.
    providers.dispose();
    app::JsonFilePreferences reread(config.path());
    EXPECT_NE(reread.getString(PlaylistLibraryViewModel::kPlaylistsKey).indexOf(R"("duration":120.0)"), -1);
    // The queued track's artist is "Artist", the value makeTrack fills in, and its duration stays
    // 0.0 in the queue even though the library took 120.
    EXPECT_EQ(reread.getString(AudioViewModel::kQueueKey).toStdString(),
              R"([{"id":"a","title":"A","artist":"Artist","filePath":"/music/a.mp3","duration":0.0,"bpm":0.0}])");
    EXPECT_EQ(reread.getString(AudioViewModel::kSettingsKey).toStdString(),
              R"({"loopMode":"off","isShuffle":false,"currentTrackId":"a"})");
}

}  // namespace
}  // namespace vlm::test
