#pragma once

#include "binary_messenger.h"

namespace vlm::engine {

// Takes the message on the sender's thread; it must be thread-safe and return quickly.
using AnyThreadMessageHandler = std::function<void(Bytes message, BinaryReply reply)>;

// The side of a messenger for data that must not wait for a busy UI loop (program pictures).
class AnyThreadMessenger {
public:
    virtual ~AnyThreadMessenger() = default;

    // From any thread: the message reaches the channel's any-thread handler at once, on this
    // thread, and onReply may then run on any thread; a channel without one gets it as
    // BinaryMessenger::send() would.
    virtual void sendFromAnyThread(const std::string& channel, Bytes message, BinaryReply onReply = {}) = 0;
    // Any thread. An empty handler removes it, after calls in progress on other threads returned.
    virtual void setAnyThreadMessageHandler(const std::string& channel, AnyThreadMessageHandler handler) = 0;
};

// The messenger's any-thread side; null for one without it (a wrapper that only logs, say).
inline AnyThreadMessenger* anyThreadSide(BinaryMessenger& messenger)
{
    return dynamic_cast<AnyThreadMessenger*>(&messenger);
}

}  // namespace vlm::engine
