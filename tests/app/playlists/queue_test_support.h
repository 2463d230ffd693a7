/*
 * Test scaffolding for the audio queue view model. QueueRig owns a FakeHost, an AudioBridge on
 * that host's messenger, in-memory preferences and a meter clock the test can set, and it builds
 * an AudioViewModel over them. A test either seeds stored queue and settings JSON and then calls
 * create() so the model restores them, or calls withQueue() to load tracks directly and optionally
 * start one. Events reach the model through send(), which blocks until the rig's own subscription
 * has counted the delivery. Results are read back through loadedPaths(), queueIds() and state(),
 * all of which need create() to have run first.
 */
#pragma once

#include "app/bridges/bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/audio_bridge.h"
#include "platform/memory_preferences.h"
#include "viewmodels/audio_view_model.h"

#include <memory>
#include <utility>
#include <vector>

namespace vlm::test {

using engine::EncodableMap;
using engine::EncodableValue;

// The title is the upper-cased id, so track "b" gets title "B", which is the text the failed-load
// test expects as its error; the artist is fixed.
inline app::AudioTrack makeTrack(const QString& id, const QString& path, double duration = 0.0)
{
    return app::AudioTrack{id, id.toUpper(), QStringLiteral("Artist"), path, duration, 0.0};
}

// A queue view model on a scripted host: every "loadTrack" succeeds unless a test queues
// another answer; the meter clock is the test's to move.
class QueueRig {
public:
    // This default answer covers every loadTrack call that has no queued answer, so a test that
    // cares about one failure queues only that reply.
    QueueRig() { host.setDefaultSuccess("loadTrack", EncodableValue(true)); }

    // Stores a queue of tracks /music/<id>.mp3 and settings, to be restored by create().
    void seed(const std::vector<QString>& ids, const QString& settingsJson)
    {
        // The queue is stored as a JSON array of each track's toJson() form, in the order of ids,
        // under the model's queue key; the settings string is stored as given.
        nlohmann::ordered_json queue = nlohmann::ordered_json::array();
        for (const QString& id : ids)
            queue.push_back(makeTrack(id, QStringLiteral("/music/") + id + QStringLiteral(".mp3")).toJson());
        preferences.setString(app::AudioViewModel::kQueueKey, QString::fromStdString(queue.dump()));
        preferences.setString(app::AudioViewModel::kSettingsKey, settingsJson);
    }

    app::AudioViewModel& create()
    {
        // The lambdas capture this, so the model reads documents and clockMs live: a test that
        // changes clockMs after create() is seen by the model.
        app::AudioViewModelEnvironment environment;
        environment.documentsDirectory = [this]() { return documents; };
        environment.meterClockMs = [this]() { return clockMs; };
        // Assigning to the unique_ptr destroys any model made earlier. The duration callback
        // records every (id, seconds) pair the model reports.
        model = std::make_unique<app::AudioViewModel>(
            bridge, preferences,
            [this](const QString& id, double seconds) { reportedDurations.emplace_back(id, seconds); },
            std::move(environment));
        // This subscribes on the same bridge that feeds the model, after the model exists; send()
        // relies on this counter rising to know an event has been dispatched.
        counter = bridge.events().subscribe([this](const app::AudioEvent&) { ++delivered; });
        return *model;
    }

    // With current at -1 the queue is loaded without playing. Otherwise playTrack(current) runs to
    // completion and the host's call log is cleared, so the test sees only its own calls.
    app::AudioViewModel& withQueue(const std::vector<QString>& ids, int current = -1)
    {
        create();
        std::vector<app::AudioTrack> tracks;
        for (const QString& id : ids)
            tracks.push_back(makeTrack(id, QStringLiteral("/music/") + id + QStringLiteral(".mp3")));
        model->loadPlaylistTracks(tracks);
        if (current >= 0) {
            finish(model->playTrack(current));
            host.clearCalls();
        }
        return *model;
    }

    // Sends one audio event and waits until the view model has had it.
    void send(EncodableMap event)
    {
        // The count is taken before sending, so only a delivery after this send ends the wait. On
        // timeout, ASSERT_TRUE returns from send, not from the calling test.
        const int before = delivered;
        host.sendEvent(app::AudioBridge::kEventChannel, EncodableValue(std::move(event)));
        ASSERT_TRUE(waitUntil([&]() { return delivered > before; })) << "event not delivered";
    }

    void sendPosition(double position, double duration)
    {
        send(EncodableMap{{"type", "position"}, {"deck", "main"}, {"position", position}, {"duration", duration}});
    }

    void sendPlaying(bool playing)
    {
        send(EncodableMap{{"type", "playbackState"}, {"deck", "main"}, {"isPlaying", playing}});
    }

    // The file paths of the "loadTrack" calls so far, after the calls in flight have landed.
    std::vector<std::string> loadedPaths()
    {
        pumpEvents(30);
        std::vector<std::string> paths;
        for (const auto& call : host.calls()) {
            if (call.method != "loadTrack")
                continue;
            const auto* arguments = call.arguments.get<EncodableMap>();
            const EncodableValue* path = arguments ? arguments->find("filePath") : nullptr;
            // A call without a map argument, or without a string filePath, is recorded as "?" so
            // it still counts in the list.
            paths.push_back(path && path->get<std::string>() ? *path->get<std::string>() : std::string("?"));
        }
        return paths;
    }

    const app::AudioState& state() const { return model->state(); }

    std::vector<QString> queueIds() const
    {
        std::vector<QString> ids;
        for (const auto& track : model->state().playlist)
            ids.push_back(track.id);
        return ids;
    }

    FakeHost host;
    // The bridge is built from host's messenger, so host must stay declared above it, because
    // members initialise in declaration order.
    app::AudioBridge bridge{&host.appMessenger(), true};
    app::MemoryPreferences preferences;
    app::AudioFilePaths::DocumentsDir documents;
    qint64 clockMs = 0;
    std::vector<std::pair<QString, double>> reportedDurations;
    // The model is declared after bridge and preferences, so it is destroyed before them; counter
    // is destroyed ahead of model.
    std::unique_ptr<app::AudioViewModel> model;
    app::EventSubscription counter;
    int delivered = 0;
};

}  // namespace vlm::test
