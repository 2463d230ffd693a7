#pragma once

#include "codec/standard_codec.h"

#include <functional>
#include <string>

namespace vlm::engine {

// Called once with the reply bytes; empty bytes mean nobody handled the message.
using BinaryReply = std::function<void(const Bytes& reply)>;
using BinaryMessageHandler = std::function<void(const Bytes& message, BinaryReply reply)>;

// One side's access to the named channels. Every message is delivered later through the
// Qt event loop of the UI thread, never by a direct call into the other side.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    virtual void send(const std::string& channel, Bytes message, BinaryReply onReply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace vlm::engine
