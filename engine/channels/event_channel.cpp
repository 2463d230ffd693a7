/*
 * Carries a stream of events over the plain method-call machinery. The serving side answers
 * "listen" and "cancel" method calls on the channel's name and hands each listen a fresh
 * EventSink. The listening side installs a raw message handler on the same name that turns each
 * incoming success or error envelope into an event, and treats empty bytes as the end of the
 * stream. Both sides go through the same BinaryMessenger, so every event is delivered through its
 * queued event loop.
 */
#include "event_channel.h"

#include "method_channel.h"

namespace vlm::engine {

EventSink::EventSink(BinaryMessenger& messenger, std::string channel)
    : _messenger(messenger), _channel(std::move(channel))
{
}

void EventSink::success(const EncodableValue& event)
{
    // Events travel in the same success envelope a method reply uses, so the listener decodes them
    // with decodeEnvelope.
    _messenger.send(_channel, encodeSuccessEnvelope(event));
}

void EventSink::error(const MethodError& error)
{
    _messenger.send(_channel, encodeErrorEnvelope(error));
}

void EventSink::endOfStream()
{
    // Empty bytes are the end-of-stream marker that the handler installed by listen() checks
    // first.
    _messenger.send(_channel, {});
}

EventChannel::EventChannel(BinaryMessenger& messenger, std::string name)
    : _messenger(messenger), _name(std::move(name))
{
}

void EventChannel::setStreamHandler(StreamHandler handler)
{
    // A temporary MethodChannel only installs or removes the messenger handler, so it need not
    // outlive this call.
    MethodChannel methods(_messenger, _name);
    // A handler with neither callback stops serving instead of installing a handler that only says
    // "success".
    if (!handler.onListen && !handler.onCancel) {
        methods.setMethodCallHandler({});
        return;
    }
    // The messenger is captured by reference and must outlive the installed handler; the name is
    // copied so the handler keeps its own.
    auto& messenger = _messenger;
    auto name = _name;
    methods.setMethodCallHandler(
        [handler = std::move(handler), &messenger, name](const MethodCall& call, MethodResult& result) {
            if (call.method == "listen") {
                if (handler.onListen)
                    handler.onListen(call.arguments, std::make_unique<EventSink>(messenger, name));
                result.success();
            } else if (call.method == "cancel") {
                if (handler.onCancel)
                    handler.onCancel(call.arguments);
                result.success();
            } else {
                result.notImplemented();
            }
        });
}

void EventChannel::listen(EventListener listener, const EncodableValue& arguments)
{
    // The handler is installed before "listen" is sent, so no event the server sends in answer can
    // arrive without a handler.
    _messenger.setMessageHandler(_name, [listener = std::move(listener)](const Bytes& message, BinaryReply reply) {
        // Events need no answer, so each one is acknowledged with empty bytes at once.
        reply({});
        if (message.empty()) {
            if (listener.onDone)
                listener.onDone();
            return;
        }
        // A payload that decodes as neither success nor error is dropped without telling the
        // listener.
        auto decoded = decodeEnvelope(message);
        if (auto* event = std::get_if<MethodSuccess>(&decoded)) {
            if (listener.onEvent)
                listener.onEvent(event->value);
        } else if (auto* error = std::get_if<MethodError>(&decoded)) {
            if (listener.onError)
                listener.onError(*error);
        }
    });
    MethodChannel(_messenger, _name).invokeMethod("listen", arguments);
}

void EventChannel::cancel(const EncodableValue& arguments)
{
    // Removing the handler first means events still in flight reach no handler and are answered
    // empty by the messenger, not passed to the listener.
    _messenger.setMessageHandler(_name, {});
    MethodChannel(_messenger, _name).invokeMethod("cancel", arguments);
}

}  // namespace vlm::engine
