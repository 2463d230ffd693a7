#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace vlm::app {

// A one-shot signal that coroutines can await; links one step of a serial chain to the next.
class CompletionGate {
public:
    void complete()
    {
        if (_complete)
            return;
        _complete = true;
        auto waiters = std::exchange(_waiters, {});
        for (auto waiter : waiters)
            waiter.resume();
    }

    auto wait()
    {
        struct Awaiter {
            CompletionGate& gate;
            bool await_ready() const noexcept { return gate._complete; }
            void await_suspend(std::coroutine_handle<> waiter) { gate._waiters.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    bool _complete = false;
    std::vector<std::coroutine_handle<>> _waiters;
};

}  // namespace vlm::app
