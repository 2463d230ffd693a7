/*
 * Builds request and reply on top of raw byte messages. A MethodChannel encodes calls and sends
 * them, and on the serving side decodes each incoming message and gives the handler a MethodResult
 * wrapping the reply callback. MethodResult lets only one answer go out and sends a NO_REPLY error
 * if it is destroyed unanswered. call() adapts the callback form to a coroutine awaitable through
 * a shared state.
 */
#include "method_channel.h"

#include <utility>

namespace vlm::engine {

MethodResult::MethodResult(BinaryReply reply) : _reply(std::move(reply)) {}

// The source is marked answered, so its destructor sends no NO_REPLY after the reply has moved
// here.
MethodResult::MethodResult(MethodResult&& other) noexcept
    : _reply(std::move(other._reply)), _answered(std::exchange(other._answered, true))
{
}

MethodResult::~MethodResult()
{
    // This error goes out only if no answer was sent and the result was not moved away.
    if (!_answered)
        error({"NO_REPLY", "the handler returned without answering", {}});
}

void MethodResult::success(const EncodableValue& value)
{
    send(encodeSuccessEnvelope(value));
}

void MethodResult::error(const MethodError& error)
{
    send(encodeErrorEnvelope(error));
}

void MethodResult::notImplemented()
{
    send({});
}

void MethodResult::send(const Bytes& bytes)
{
    // Only the first answer is sent; later success, error or notImplemented calls are dropped.
    if (_answered)
        return;
    _answered = true;
    _reply(bytes);
}

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : _messenger(messenger), _name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    if (!handler) {
        _messenger.setMessageHandler(_name, {});
        return;
    }
    _messenger.setMessageHandler(
        _name, [handler = std::move(handler)](const Bytes& message, BinaryReply reply) {
            // The result lives on this lambda's stack: a handler that neither answers nor moves it
            // away sends NO_REPLY when this lambda returns.
            MethodResult result(std::move(reply));
            const auto call = decodeMethodCall(message);
            if (!call) {
                result.error({"MALFORMED_CALL", "the method call could not be decoded", {}});
                return;
            }
            handler(*call, result);
        });
}

void MethodChannel::invokeMethod(const std::string& method,
                                 const EncodableValue& arguments,
                                 std::function<void(MethodReply)> onReply)
{
    BinaryReply replyHandler;
    // Without onReply the BinaryReply stays empty, and the caller then hears nothing back.
    if (onReply) {
        replyHandler = [onReply = std::move(onReply)](const Bytes& reply) { onReply(decodeEnvelope(reply)); };
    }
    _messenger.send(_name, encodeMethodCall({method, arguments}), std::move(replyHandler));
}

PendingReply MethodChannel::call(const std::string& method, const EncodableValue& arguments)
{
    // The state is shared by the reply callback and the awaitable, so a reply that comes before
    // co_await makes await_ready true, and one that comes after resumes the waiter.
    auto state = std::make_shared<PendingReply::State>();
    invokeMethod(method, arguments, [state](MethodReply reply) {
        state->reply = std::move(reply);
        // Exchanging the waiter for null means the coroutine is resumed at most once.
        if (auto waiter = std::exchange(state->waiter, nullptr))
            waiter.resume();
    });
    return PendingReply(state);
}

}  // namespace vlm::engine
