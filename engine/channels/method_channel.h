#pragma once

#include "binary_messenger.h"
#include "codec/method_codec.h"

#include <coroutine>
#include <memory>
#include <optional>

namespace vlm::engine {

// The one reply a method handler owes its caller.
class MethodResult {
public:
    explicit MethodResult(BinaryReply reply);
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;
    // A handler that answers later (after work on another thread) moves the result into its
    // own keeping; the moved-from result then owes nothing.
    MethodResult(MethodResult&& other) noexcept;
    MethodResult& operator=(MethodResult&&) = delete;
    // A handler that forgot to answer still releases its caller, with an error.
    ~MethodResult();

    void success(const EncodableValue& value = {});
    void error(const MethodError& error);
    void notImplemented();

    bool answered() const { return _answered; }

private:
    void send(const Bytes& bytes);

    BinaryReply _reply;
    bool _answered = false;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResult& result)>;

// Awaitable reply of one call; usable from any C++20 coroutine on the UI thread.
class PendingReply {
public:
    struct State {
        std::optional<MethodReply> reply;
        std::coroutine_handle<> waiter;
    };

    explicit PendingReply(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool await_ready() const noexcept { return _state->reply.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { _state->waiter = waiter; }
    MethodReply await_resume() { return std::move(*_state->reply); }

private:
    std::shared_ptr<State> _state;
};

class MethodChannel {
public:
    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return _name; }

    // Serving side. An empty handler stops serving the channel.
    void setMethodCallHandler(MethodCallHandler handler);

    // Calling side.
    void invokeMethod(const std::string& method,
                      const EncodableValue& arguments,
                      std::function<void(MethodReply)> onReply = {});
    PendingReply call(const std::string& method, const EncodableValue& arguments = {});

private:
    BinaryMessenger& _messenger;
    std::string _name;
};

}  // namespace vlm::engine
