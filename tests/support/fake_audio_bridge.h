/*
 * A scriptable fake of the audio transport bridge: the transport, deck, pad and effect methods
 * record an AudioCall in calls and then answer through _answer. That answer is the next scripted
 * outcome for the method, or a default. With holding on, each answer waits on its own
 * CompletionGate queued in _held, and releaseOne completes the oldest, so a test controls when and
 * in which order the view model's coroutines resume. publish pushes events to view models.
 * loadTrack, deckGetState and the mic-preview methods answer fixed values without recording.
 */
#pragma once

#include "platform/audio_transport_bridge.h"
#include "platform/completion_gate.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vlm::test {

// One call a view model made, with its arguments as numbers (index first) and a text.
struct AudioCall {
    // The bridge method's name, as passed to _answer.
    std::string method;
    // Index first where there is one, then the value; booleans as 1 or 0, so padSetLooping(3,
    // true) records {3, 1}.
    std::vector<double> numbers;
    // Only the path of deckLoad and padLoad; empty otherwise.
    QString text;

    // Equal when method, numbers and text all match, so tests compare whole calls.
    bool operator==(const AudioCall&) const = default;
};

// An audio bridge for view-model tests: notes every call, answers from a script per method
// (success by default; "padLoad" answers true), and can hold every answer until released.
class FakeAudioBridge : public app::AudioTransportBridge {
public:
    app::EventStream<app::AudioEvent>& events() override { return _events; }
    app::EventStream<app::ChannelFailure>& callFailures() override { return _failures; }

    // The next call of the method fails.
    void failNext(const std::string& method) { _script[method].push_back(failure(method)); }
    // The next call of the method answers this value.
    void answerNext(const std::string& method, engine::EncodableValue value)
    {
        // No failure in the outcome, so the value is answered as a success.
        _script[method].push_back(app::CallOutcome{std::move(value), std::nullopt});
    }
    // While held, answers wait for releaseOne() or releaseAll(), in call order.
    void setHoldingAnswers(bool holding) { _holding = holding; }
    bool releaseOne()
    {
        if (_held.empty())
            return false;
        // The shared pointer is copied before the pop so the gate stays alive through complete()
        // after leaving the queue.
        auto gate = _held.front();
        _held.pop_front();
        gate->complete();
        return true;
    }
    void releaseAll()
    {
        // releaseOne returns false only on an empty queue, which ends the loop.
        while (releaseOne()) {
        }
    }
    std::size_t heldCount() const { return _held.size(); }

    void publish(const app::AudioEvent& event) { _events.publish(event); }

    std::vector<AudioCall> calls;

    std::vector<AudioCall> callsOf(const std::string& method) const
    {
        std::vector<AudioCall> matching;
        for (const AudioCall& call : calls) {
            if (call.method == method)
                matching.push_back(call);
        }
        return matching;
    }

    // Not recorded; always answers false.
    QCoro::Task<bool> loadTrack(QString, QString, QString) override { co_return false; }
    QCoro::Task<app::CallOutcome> play() override { return _answer("play", {}); }
    QCoro::Task<app::CallOutcome> pause() override { return _answer("pause", {}); }
    QCoro::Task<app::CallOutcome> stop() override { return _answer("stop", {}); }
    QCoro::Task<app::CallOutcome> seek(double position) override { return _answer("seek", {position}); }

    QCoro::Task<app::CallOutcome> deckLoad(QString, QString path) override { return _answer("deckLoad", {}, path); }
    QCoro::Task<app::CallOutcome> deckPlay(QString) override { return _answer("deckPlay", {}); }
    QCoro::Task<app::CallOutcome> deckPause(QString) override { return _answer("deckPause", {}); }
    QCoro::Task<app::CallOutcome> deckSeek(QString, double position) override { return _answer("deckSeek", {position}); }
    QCoro::Task<app::CallOutcome> deckSetSpeed(QString, double speed) override { return _answer("deckSetSpeed", {speed}); }
    QCoro::Task<app::CallOutcome> deckSetPitch(QString, double pitch) override { return _answer("deckSetPitch", {pitch}); }
    QCoro::Task<app::CallOutcome> deckSetFilter(QString, double value) override { return _answer("deckSetFilter", {value}); }
    QCoro::Task<app::CallOutcome> deckCrossfade(double position) override { return _answer("deckCrossfade", {position}); }
    QCoro::Task<app::DeckPlayback> deckGetState(QString) override { co_return app::DeckPlayback{}; }

    QCoro::Task<app::CallOutcome> padLoad(int index, QString path) override { return _answer("padLoad", {double(index)}, path); }
    QCoro::Task<app::CallOutcome> padTrigger(int index) override { return _answer("padTrigger", {double(index)}); }
    QCoro::Task<app::CallOutcome> padStop(int index) override { return _answer("padStop", {double(index)}); }
    QCoro::Task<app::CallOutcome> padSetVolume(int index, double volume) override
    {
        return _answer("padSetVolume", {double(index), volume});
    }
    QCoro::Task<app::CallOutcome> padSetLooping(int index, bool looping) override
    {
        return _answer("padSetLooping", {double(index), looping ? 1.0 : 0.0});
    }

    QCoro::Task<app::CallOutcome> setEqBass(double value) override { return _answer("setEqBass", {value}); }
    QCoro::Task<app::CallOutcome> setEqMid(double value) override { return _answer("setEqMid", {value}); }
    QCoro::Task<app::CallOutcome> setEqTreble(double value) override { return _answer("setEqTreble", {value}); }
    QCoro::Task<app::CallOutcome> setReverbMix(double value) override { return _answer("setReverbMix", {value}); }
    QCoro::Task<app::CallOutcome> setDelayTime(double value) override { return _answer("setDelayTime", {value}); }
    QCoro::Task<app::CallOutcome> setDelayFeedback(double value) override { return _answer("setDelayFeedback", {value}); }
    QCoro::Task<app::CallOutcome> setDelayMix(double value) override { return _answer("setDelayMix", {value}); }

    QCoro::Task<bool> startMicPreview() override { co_return false; }
    QCoro::Task<void> stopMicPreview() override { co_return; }
    QCoro::Task<void> suspendMicPreviewForExclusiveInput() override { co_return; }
    QCoro::Task<bool> resumeMicPreviewAfterExclusiveInput() override { co_return false; }

private:
    // The failure names the audio channel and the method, so a test can tell which call failed.
    static app::CallOutcome failure(const std::string& method)
    {
        return app::CallOutcome{{}, app::ChannelFailure{"audio", method, "test", "failed on purpose"}};
    }

    // Parameters are taken by value so the coroutine frame keeps them across the suspension while
    // held.
    QCoro::Task<app::CallOutcome> _answer(std::string method, std::vector<double> numbers, QString text = {})
    {
        // Recorded before any hold, so calls already shows the call while its answer is still
        // waiting.
        calls.push_back(AudioCall{method, numbers, text});
        // padLoad defaults to true and every other method to an empty value, each without a
        // failure.
        app::CallOutcome outcome{method == "padLoad" ? engine::EncodableValue(true) : engine::EncodableValue(), std::nullopt};
        auto scripted = _script.find(method);
        // Each scripted outcome is used once, oldest first: failNext("play") twice makes the next
        // two plays fail and the third succeed.
        if (scripted != _script.end() && !scripted->second.empty()) {
            outcome = scripted->second.front();
            scripted->second.pop_front();
        }
        // Holding is read when the call is made, so turning it off later does not free answers
        // already waiting.
        if (_holding) {
            auto gate = std::make_shared<app::CompletionGate>();
            _held.push_back(gate);
            co_await gate->wait();
        }
        co_return outcome;
    }

    app::EventStream<app::AudioEvent> _events{"audio"};
    app::EventStream<app::ChannelFailure> _failures{"failures"};
    // Per-method queues of outcomes; a method with none, or with its queue emptied, falls back to
    // the default.
    std::map<std::string, std::deque<app::CallOutcome>> _script;
    bool _holding = false;
    // Gates of held answers, oldest first.
    std::deque<std::shared_ptr<app::CompletionGate>> _held;
};

}  // namespace vlm::test
