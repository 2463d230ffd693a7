#pragma once

#include "binary_messenger.h"
#include "codec/method_codec.h"

#include <memory>

namespace vlm::engine {

// The serving side's handle for sending events to whoever listens.
class EventSink {
public:
    EventSink(BinaryMessenger& messenger, std::string channel);

    void success(const EncodableValue& event);
    void error(const MethodError& error);
    void endOfStream();

private:
    BinaryMessenger& _messenger;
    std::string _channel;
};

struct StreamHandler {
    std::function<void(const EncodableValue& arguments, std::unique_ptr<EventSink> sink)> onListen;
    std::function<void(const EncodableValue& arguments)> onCancel;
};

struct EventListener {
    std::function<void(const EncodableValue& event)> onEvent;
    std::function<void(const MethodError& error)> onError;
    std::function<void()> onDone;
};

class EventChannel {
public:
    EventChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return _name; }

    // Serving side: "listen" and "cancel" arrive as method calls on the channel's name.
    // An empty handler stops serving.
    void setStreamHandler(StreamHandler handler);

    // Listening side. Events reach the listener until cancel().
    void listen(EventListener listener, const EncodableValue& arguments = {});
    void cancel(const EncodableValue& arguments = {});

private:
    BinaryMessenger& _messenger;
    std::string _name;
};

}  // namespace vlm::engine
