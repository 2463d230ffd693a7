#pragma once

#include "codec/encodable_value.h"
#include "codec/standard_codec.h"
#include "platform/event_stream.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <string>

namespace vlm::engine {
class BinaryMessenger;
}

namespace vlm::app {

// A call to the host (or a file operation of a bridge) that did not succeed.
struct ChannelFailure {
    std::string channel;
    std::string method;
    std::string code;
    std::string message;
};

// What one call brought back: the reply value, or the failure.
struct CallOutcome {
    engine::EncodableValue value;
    std::optional<ChannelFailure> failure;

    bool succeeded() const { return !failure.has_value(); }
};

// The calling end of one method channel. Failures never throw: each one is logged as a
// warning and published on failures(), and the caller gets it in the outcome, so a call
// that nobody awaits still cannot fail unnoticed.
class ChannelClient {
public:
    ChannelClient(engine::BinaryMessenger* messenger, std::string channel);

    // Without arguments the call carries none (null), which the host reads as an empty map.
    QCoro::Task<CallOutcome> invoke(std::string method, std::optional<engine::EncodableMap> arguments = {});
    // From any thread, without waiting for the UI loop: the host's any-thread handler takes the
    // call at once. `done` gets the outcome on whichever thread the reply came; a failure is
    // also reported on the UI thread as invoke() does.
    void invokeFromAnyThread(std::string method, engine::EncodableMap arguments,
                             std::function<void(CallOutcome outcome)> done);
    // The same for a call already encoded (`method` names it in reports).
    void invokeFromAnyThread(std::string method, engine::Bytes call, std::function<void(CallOutcome outcome)> done);

    void report(ChannelFailure failure);
    // Reports a reply whose value has the wrong kind or layout.
    void reportBadReply(const std::string& method, const std::string& message);

    EventStream<ChannelFailure>& failures() { return _failures; }

private:
    engine::BinaryMessenger* _messenger = nullptr;
    std::string _channel;
    EventStream<ChannelFailure> _failures;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vlm::app
