#pragma once

#include "channels/messenger_pair.h"
#include "codec/method_codec.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace vlm::test {

// The host's end of the three channel pairs, scripted: it records every method call in
// order, answers from a per-method queue of replies (success with null when none is
// queued), can hold replies back until released, and sends event payloads to listeners.
class FakeHost {
public:
    struct Call {
        std::string channel;
        std::string method;
        engine::EncodableValue arguments;
    };

    FakeHost();

    engine::BinaryMessenger& appMessenger() { return _pair.app(); }

    void queueReply(const std::string& method, engine::MethodReply reply);
    void queueSuccess(const std::string& method, engine::EncodableValue value);
    // The answer to a method whose queue of replies is empty (null when none is set).
    void setDefaultSuccess(const std::string& method, engine::EncodableValue value);
    // While held, calls are recorded but answered only by releaseNext().
    void holdReplies(bool hold) { _holding = hold; }
    bool releaseNext();
    std::size_t heldCount() const { return _held.size(); }

    void sendEvent(const std::string& eventChannel, const engine::EncodableValue& payload);
    void sendError(const std::string& eventChannel, const std::string& code, const std::string& message);
    int listenCount(const std::string& eventChannel) const;

    const std::vector<Call>& calls() const { return _calls; }
    std::vector<std::string> methodNames() const;
    void clearCalls() { _calls.clear(); }

private:
    struct Held {
        std::string method;
        engine::BinaryReply reply;
    };

    void serveMethods(const std::string& channel);
    void serveEvents(const std::string& channel);
    void answer(const std::string& method, const engine::BinaryReply& reply);

    engine::MessengerPair _pair;
    std::vector<Call> _calls;
    std::map<std::string, std::deque<engine::MethodReply>> _replies;
    std::map<std::string, engine::EncodableValue> _defaults;
    std::deque<Held> _held;
    std::map<std::string, int> _listens;
    bool _holding = false;
};

}  // namespace vlm::test
