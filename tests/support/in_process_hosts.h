#pragma once

#include "channels/binary_messenger.h"
#include "channel_hosts.h"
#include "channels/messenger_pair.h"
#include "codec/method_codec.h"
#include "support/finish_task.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <csignal>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vlm::test {

// One method call the application sent, as the host received it.
struct SentCall {
    std::string channel;
    std::string method;
    engine::EncodableValue arguments;
};

// The application's end of the channels, noting every method call on its way to the host.
class CallLogMessenger : public engine::BinaryMessenger {
public:
    explicit CallLogMessenger(engine::BinaryMessenger& inner) : _inner(inner) {}

    void send(const std::string& channel, engine::Bytes message, engine::BinaryReply onReply) override
    {
        if (auto call = engine::decodeMethodCall(message))
            _calls.push_back(SentCall{channel, call->method, std::move(call->arguments)});
        _inner.send(channel, std::move(message), std::move(onReply));
    }

    void setMessageHandler(const std::string& channel, engine::BinaryMessageHandler handler) override
    {
        _inner.setMessageHandler(channel, std::move(handler));
    }

    std::vector<SentCall> callsOf(const std::string& channel, const std::string& method) const
    {
        std::vector<SentCall> matching;
        for (const SentCall& call : _calls) {
            if (call.channel == channel && call.method == method)
                matching.push_back(call);
        }
        return matching;
    }

private:
    engine::BinaryMessenger& _inner;
    std::vector<SentCall> _calls;
};

// The real audio, recording and broadcast hosts in this process on the null audio device,
// reached through a call log. start() lets a test prepare the environment first (HOME, PATH).
class InProcessHosts {
public:
    InProcessHosts() = default;
    ~InProcessHosts() { hosts.reset(); }
    InProcessHosts(const InProcessHosts&) = delete;
    InProcessHosts& operator=(const InProcessHosts&) = delete;

    void start()
    {
        // As the application does at launch: a write to an encoder that just died must not end the process.
        std::signal(SIGPIPE, SIG_IGN);
        _audio.emplace("VELMORANT_AUDIO", "null");
        hosts = std::make_unique<ChannelHosts>(pair.host());
    }

    // Ends the hosts (broadcasts first) while the application's end is still there.
    void stop() { hosts.reset(); }

    engine::BinaryMessenger& appMessenger() { return messenger; }

    engine::MessengerPair pair;
    CallLogMessenger messenger{pair.app()};
    std::unique_ptr<ChannelHosts> hosts;

private:
    std::optional<ScopedEnvironment> _audio;
};

}  // namespace vlm::test
