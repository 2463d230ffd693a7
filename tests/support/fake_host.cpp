/*
 * Scripts the host end of a messenger pair for tests. The constructor puts a method handler and an
 * event handler on each of the audio, recording and broadcast bridges' channels. A method handler
 * decodes the call and records it in _calls. It then either answers at once, or, while holding,
 * parks the reply callback in _held until releaseNext() answers it. answer() uses the method's
 * next queued reply, else its default, else a null success. Event handlers only count listen and
 * cancel per channel, and sendEvent and sendError push payloads from the host end.
 */
#include "support/fake_host.h"

#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/recording_bridge.h"

namespace vlm::test {

using namespace vlm::engine;

FakeHost::FakeHost()
{
    serveMethods(app::AudioBridge::kMethodChannel);
    serveMethods(app::RecordingBridge::kMethodChannel);
    serveMethods(app::BroadcastBridge::kMethodChannel);
    serveEvents(app::AudioBridge::kEventChannel);
    serveEvents(app::RecordingBridge::kEventChannel);
    serveEvents(app::BroadcastBridge::kEventChannel);
}

void FakeHost::serveMethods(const std::string& channel)
{
    // A call that does not decode gets an error reply and is never recorded, so calls() and
    // methodNames() list only decodable calls.
    _pair.host().setMessageHandler(channel, [this, channel](const Bytes& message, BinaryReply reply) {
        const auto call = decodeMethodCall(message);
        if (!call) {
            reply(encodeErrorEnvelope({"MALFORMED_CALL", "undecodable call", {}}));
            return;
        }
        _calls.push_back(Call{channel, call->method, call->arguments});
        // Holding is checked when the call arrives. Turning holdReplies off later does not release
        // calls already parked; each of them still needs releaseNext().
        if (_holding)
            _held.push_back(Held{call->method, std::move(reply)});
        else
            answer(call->method, reply);
    });
}

void FakeHost::serveEvents(const std::string& channel)
{
    _pair.host().setMessageHandler(channel, [this, channel](const Bytes& message, BinaryReply reply) {
        const auto call = decodeMethodCall(message);
        // Other methods and undecodable messages leave the count as it is, but every message is
        // still answered with an empty success.
        if (call && call->method == "listen")
            ++_listens[channel];
        else if (call && call->method == "cancel")
            --_listens[channel];
        reply(encodeSuccessEnvelope({}));
    });
}

void FakeHost::answer(const std::string& method, const BinaryReply& reply)
{
    // operator[] makes an empty queue for a method never seen, so the empty branch covers both
    // never-queued and drained methods.
    auto& queued = _replies[method];
    if (queued.empty()) {
        const auto fallback = _defaults.find(method);
        // A value set with setDefaultSuccess is used each time the queue is empty; without one the
        // reply is a null EncodableValue.
        reply(encodeSuccessEnvelope(fallback == _defaults.end() ? EncodableValue() : fallback->second));
        return;
    }
    const MethodReply next = queued.front();
    queued.pop_front();
    // A reply that is neither success nor error is answered with empty bytes.
    if (const auto* success = std::get_if<MethodSuccess>(&next))
        reply(encodeSuccessEnvelope(success->value));
    else if (const auto* error = std::get_if<MethodError>(&next))
        reply(encodeErrorEnvelope(*error));
    else
        reply({});
}

void FakeHost::queueReply(const std::string& method, MethodReply reply)
{
    _replies[method].push_back(std::move(reply));
}

void FakeHost::queueSuccess(const std::string& method, EncodableValue value)
{
    queueReply(method, MethodSuccess{std::move(value)});
}

void FakeHost::setDefaultSuccess(const std::string& method, EncodableValue value)
{
    _defaults[method] = std::move(value);
}

bool FakeHost::releaseNext()
{
    if (_held.empty())
        return false;
    // Released in arrival order. The reply is picked only now, so replies queued after the call
    // arrived but before its release still apply.
    Held next = std::move(_held.front());
    _held.pop_front();
    answer(next.method, next.reply);
    return true;
}

void FakeHost::sendEvent(const std::string& eventChannel, const EncodableValue& payload)
{
    _pair.host().send(eventChannel, encodeSuccessEnvelope(payload));
}

void FakeHost::sendError(const std::string& eventChannel, const std::string& code, const std::string& message)
{
    _pair.host().send(eventChannel, encodeErrorEnvelope({code, message, {}}));
}

int FakeHost::listenCount(const std::string& eventChannel) const
{
    const auto found = _listens.find(eventChannel);
    // Uses find rather than operator[], so asking about a channel never listened on gives 0
    // without adding an entry.
    return found == _listens.end() ? 0 : found->second;
}

std::vector<std::string> FakeHost::methodNames() const
{
    std::vector<std::string> names;
    for (const auto& call : _calls)
        names.push_back(call.method);
    return names;
}

}  // namespace vlm::test
