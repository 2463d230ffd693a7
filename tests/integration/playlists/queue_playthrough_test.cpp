/*
 * Runs the real audio view model against in-process hosts on the null device, playing a queue of
 * three sox-made tones and checking where it stops and which files the bridge was told to load, in
 * which order. SetUp makes the files and starts the hosts and bridge. Each test then calls
 * start(), which writes the loop mode into the in-memory preferences before the model is built and
 * gives it the tracks. loads() and playCalls() read the method calls the hosts' messenger
 * recorded, and durations collects every (id, seconds) pair the model reports.
 */
#include "platform/audio_bridge.h"
#include "platform/memory_preferences.h"
#include "support/in_process_hosts.h"
#include "support/wait_until.h"
#include "viewmodels/audio_view_model.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vlm::test {
namespace {

// The real audio host on the null device, in this process, and a queue of three
// 2-second tones a, b, c.
class QueuePlaythrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a", "b", "c"}) {
            const QString path = folder.path() + "/" + name + ".wav";
            // Each tone is 2 seconds of 440 Hz at 48 kHz in two channels; sox must be on the PATH,
            // since QProcess::execute returns -2 when the program cannot start and the setup then
            // fails here.
            const int exitCode = QProcess::execute("sox", {"-n", "-r", "48000", "-c", "2", path, "synth", "2", "sine", "440"});
            ASSERT_EQ(exitCode, 0) << "sox could not make " << path.toStdString();
            // The upper-cased name is the value the missing-file test later expects as the
            // playback error, "B" for track b.
            tracks.push_back(app::AudioTrack{name, QString(name).toUpper(), "", path, 0.0, 0.0});
        }
        hosts.start();
        bridge = std::make_unique<app::AudioBridge>(&hosts.appMessenger(), true);
    }

    void TearDown() override
    {
        // The model is disposed and released before hosts.stop(), so the hosts are still running
        // while it shuts down.
        if (model)
            model->dispose();
        model.reset();
        hosts.stop();
    }

    app::AudioViewModel& start(const char* loopMode)
    {
        // Besides the loop mode, the stored state turns shuffle off and names no current track, so
        // playback follows the order a, b, c.
        preferences.setString(app::AudioViewModel::kSettingsKey,
                              QString(R"({"loopMode":"%1","isShuffle":false,"currentTrackId":null})").arg(loopMode));
        app::AudioViewModelEnvironment environment;
        environment.documentsDirectory = []() { return std::nullopt; };
        model = std::make_unique<app::AudioViewModel>(
            *bridge, preferences, [this](const QString& id, double seconds) { durations.emplace_back(id, seconds); },
            std::move(environment));
        model->loadPlaylistTracks(tracks);
        return *model;
    }

    std::vector<std::string> loads() const
    {
        std::vector<std::string> result;
        for (const SentCall& call : hosts.messenger.callsOf(app::AudioBridge::kMethodChannel, "loadTrack")) {
            const auto* arguments = call.arguments.get<engine::EncodableMap>();
            const engine::EncodableValue* path = arguments ? arguments->find("filePath") : nullptr;
            const std::string* text = path ? path->get<std::string>() : nullptr;
            // A call without a map, a filePath or a string still adds an empty entry, so the list
            // length always equals the number of loadTrack calls; for "/tmp/x/b.wav" rfind gives
            // the last slash and the entry is "b.wav".
            result.push_back(text ? text->substr(text->rfind('/') + 1) : std::string());
        }
        return result;
    }

    std::size_t playCalls() const { return hosts.messenger.callsOf(app::AudioBridge::kMethodChannel, "play").size(); }

    QTemporaryDir folder;
    std::vector<app::AudioTrack> tracks;
    InProcessHosts hosts;
    std::unique_ptr<app::AudioBridge> bridge;
    app::MemoryPreferences preferences;
    std::unique_ptr<app::AudioViewModel> model;
    std::vector<std::pair<QString, double>> durations;
};

TEST_F(QueuePlaythrough, PlaysEachTrackOnceAndEndsOnTheLastWithLoopOff)
{
    auto& queue = start("off");
    queue.playTrack(0);
    ASSERT_TRUE(waitUntil([&]() { return queue.state().isPlaying; }, 3000));
    // The third play call comes after the second track's own end has been reported, so the next
    // stop seen is the last track's.
    ASSERT_TRUE(waitUntil([&]() { return playCalls() == 3 && queue.state().isPlaying; }, 8000));
    EXPECT_EQ(queue.state().currentTrackIndex, 2);
    ASSERT_TRUE(waitUntil([&]() { return !queue.state().isPlaying; }, 4000));
    pumpEvents(600);
    EXPECT_EQ(loads(), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(queue.state().currentTrackIndex, 2);
    // Once the last track has ended and nothing follows, the position reads zero while the index
    // stays on that track.
    EXPECT_EQ(queue.state().positionSec, 0.0);
    EXPECT_FALSE(queue.state().playbackError.has_value());
    // One duration per loaded track, each within 50 ms of the 2 seconds sox wrote.
    ASSERT_EQ(durations.size(), 3u);
    for (const auto& [id, seconds] : durations)
        EXPECT_NEAR(seconds, 2.0, 0.05) << id.toStdString();
}

TEST_F(QueuePlaythrough, WrapsToTheFirstTrackWithLoopPlaylist)
{
    auto& queue = start("playlist");
    queue.playTrack(1);
    // Starting at b with playlist looping, the third load can only come from wrapping past c back
    // to a.
    ASSERT_TRUE(waitUntil([&]() { return loads().size() == 3; }, 8000));
    ASSERT_TRUE(waitUntil([&]() { return queue.state().currentTrackIndex == 0 && queue.state().isPlaying; }, 3000));
    pumpEvents(500);
    EXPECT_EQ(loads(), (std::vector<std::string>{"b.wav", "c.wav", "a.wav"}));
    EXPECT_TRUE(queue.state().isPlaying);
}

TEST_F(QueuePlaythrough, AMissingFileSetsThePlaybackErrorAndStopsThere)
{
    // Only b's path points at a file that does not exist; a and c stay valid.
    tracks[1].filePath = folder.path() + "/missing.wav";
    auto& queue = start("off");
    queue.playTrack(0);
    ASSERT_TRUE(waitUntil([&]() { return queue.state().playbackError.has_value(); }, 6000));
    pumpEvents(800);
    EXPECT_EQ(queue.state().playbackError, std::optional<QString>("B"));
    EXPECT_EQ(queue.state().currentTrackIndex, 1);
    EXPECT_FALSE(queue.state().isPlaying);
    // No load of c follows the failure, so the queue does not skip past the broken track.
    EXPECT_EQ(loads(), (std::vector<std::string>{"a.wav", "missing.wav"}));
}

}  // namespace
}  // namespace vlm::test
