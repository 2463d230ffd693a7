#pragma once

#include "support/fake_host.h"
#include "support/finish_task.h"
#include "support/wait_until.h"

#include "platform/audio_bridge.h"
#include "platform/memory_preferences.h"
#include "viewmodels/dj/dj_view_model.h"

#include <memory>
#include <string>
#include <vector>

namespace vlm::test {

// A DJ view model on a scripted host with clocks the test moves: loads succeed unless a
// test queues another answer, and deckGetState answers null (a stopped deck) by default.
class DjRig {
public:
    DjRig() { host.setDefaultSuccess("deckLoad", engine::EncodableValue(true)); }

    app::DjViewModel& create()
    {
        app::DjClock clock;
        clock.monotonicMicros = [this]() { return monotonicMicros; };
        clock.epochMicros = [this]() { return epochMicros; };
        model = std::make_unique<app::DjViewModel>(bridge, preferences, std::move(clock));
        waitUntil([this]() { return model->isLoaded(); });
        return *model;
    }

    // Loads a track with the given tempo onto a deck and forgets the calls so far.
    void load(const QString& deck, double bpm = 0.0)
    {
        finish(model->loadDeck(deck, app::AudioTrack{QStringLiteral("t-") + deck, QStringLiteral("Track ") + deck,
                                                     QString(), QStringLiteral("/music/") + deck + QStringLiteral(".wav"),
                                                     0.0, bpm}));
    }

    // The numbers sent under `key` by each call of `method`, after calls in flight have landed.
    std::vector<double> sent(const std::string& method, const std::string& key)
    {
        pumpEvents(20);
        std::vector<double> values;
        for (const auto& call : host.calls()) {
            if (call.method != method)
                continue;
            const auto* arguments = call.arguments.get<engine::EncodableMap>();
            const engine::EncodableValue* value = arguments ? arguments->find(key) : nullptr;
            values.push_back(value && value->get<double>() ? *value->get<double>() : -999.0);
        }
        return values;
    }

    int count(const std::string& method)
    {
        pumpEvents(20);
        int total = 0;
        for (const auto& call : host.calls())
            total += call.method == method ? 1 : 0;
        return total;
    }

    const app::DjVmState& state() const { return model->state(); }

    FakeHost host;
    app::AudioBridge bridge{&host.appMessenger(), true};
    app::MemoryPreferences preferences;
    qint64 monotonicMicros = 5'000'000'000;
    qint64 epochMicros = 1'700'000'000'000'000;
    std::unique_ptr<app::DjViewModel> model;
};

}  // namespace vlm::test
