/*
 * Shared test setup for the playlist screen tests. makeTrack builds an AudioTrack with a default
 * file path. PlaylistFixture wires a real AudioBridge to the FakeHost messenger, and a library
 * view model and an audio view model that share in-memory preferences and a temporary documents
 * folder. The audio model reports track durations back into the library through syncTrackDuration.
 * Helpers create and look up playlists, list the methods sent to the host and push events on the
 * bridge's event channel.
 */
#pragma once

#include "support/fake_host.h"
#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/memory_preferences.h"
#include "support/wait_until.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/playlist_library_view_model.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace vlm::app::testing {

inline AudioTrack makeTrack(const QString& id, const QString& title, const QString& artist = {},
                            const QString& filePath = {}, double duration = 0.0)
{
    AudioTrack track;
    track.id = id;
    track.title = title;
    track.artist = artist;
    // Without a path the track gets "/music/<id>.mp3", for example "/music/t1.mp3" for id "t1".
    track.filePath = filePath.isEmpty() ? QStringLiteral("/music/") + id + QStringLiteral(".mp3") : filePath;
    track.duration = duration;
    return track;
}

// The real view models on a scripted host, with preferences in memory and a temporary
// documents folder; English unless a test switches.
class PlaylistFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asserting first stops setup before any model is given a folder that does not exist.
        ASSERT_TRUE(documents.isValid());
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        bridge = std::make_unique<AudioBridge>(&host.appMessenger(), true);
        const QString folder = documents.path();
        // The folder path is captured by value, so the lambda does not reach back into the
        // fixture.
        library = std::make_unique<PlaylistLibraryViewModel>(preferences, [folder]() { return std::optional(folder); });
        AudioViewModelEnvironment environment;
        environment.documentsDirectory = [folder]() { return std::optional(folder); };
        // The raw pointer stays valid because library is declared before audio and so is destroyed
        // after it.
        PlaylistLibraryViewModel* durations = library.get();
        audio = std::make_unique<AudioViewModel>(
            *bridge, preferences,
            [durations](const QString& id, double seconds) { durations->syncTrackDuration(id, seconds); }, environment);
    }

    // Clears the English override so later tests start without a forced locale.
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    // A playlist with the given tracks; returns its id.
    QString addPlaylist(const QString& name, const std::vector<AudioTrack>& tracks = {})
    {
        const QString id = library->createPlaylist(name);
        if (!tracks.empty())
            library->addTracksToPlaylist(id, tracks);
        return id;
    }

    const SavedPlaylist& playlist(const QString& id) const
    {
        for (const auto& entry : library->state().playlists) {
            if (entry.id == id)
                return entry;
        }
        // Throwing when the id is unknown fails the calling test.
        throw std::runtime_error("no such playlist");
    }

    std::vector<QString> methodsSent() const
    {
        std::vector<QString> names;
        for (const auto& name : host.methodNames())
            names.push_back(QString::fromStdString(name));
        return names;
    }

    void sendAudioEvent(const engine::EncodableMap& payload)
    {
        // Wraps the payload in an EncodableValue and sends it on the bridge's event channel, the
        // way the host would deliver it.
        host.sendEvent(AudioBridge::kEventChannel, engine::EncodableValue(payload));
    }

    QTemporaryDir documents;
    test::FakeHost host;
    MemoryPreferences preferences;
    std::unique_ptr<AudioBridge> bridge;
    std::unique_ptr<PlaylistLibraryViewModel> library;
    // Declared last so it is destroyed first, while the bridge, the preferences and the library it
    // uses still exist.
    std::unique_ptr<AudioViewModel> audio;
};

}  // namespace vlm::app::testing
