#pragma once

#include "codec/standard_codec.h"

#include <functional>
#include <string>

namespace vlm::engine {

// Called once with the reply bytes; empty bytes mean nobody handled the message.
using BinaryReply = std::function<void(const Bytes& reply)>;
using BinaryMessageHandler = std::function<void(const Bytes& message, BinaryReply reply)>;
// Takes the message on the sender's thread; it must be thread-safe and return quickly.
using AnyThreadMessageHandler = std::function<void(Bytes message, BinaryReply reply)>;

// One side's access to the named channels. Every message sent with send() is delivered later
// through the Qt event loop of the UI thread, never by a direct call into the other side.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    virtual void send(const std::string& channel, Bytes message, BinaryReply onReply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;

    // For data that must not wait for a busy UI loop (program pictures). From any thread: the
    // message reaches the channel's any-thread handler at once, on this thread, and onReply may
    // then run on any thread; a channel without one gets it as send() would.
    virtual void sendFromAnyThread(const std::string& channel, Bytes message, BinaryReply onReply = {}) = 0;
    // Any thread. An empty handler removes it, after calls in progress on other threads returned.
    virtual void setAnyThreadMessageHandler(const std::string& channel, AnyThreadMessageHandler handler) = 0;
};

}  // namespace vlm::engine
