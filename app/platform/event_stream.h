#pragma once

#include "channels/event_channel.h"
#include "platform/payload_map.h"

#include <QLoggingCategory>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vlm::app {

Q_DECLARE_LOGGING_CATEGORY(bridgeLog)

// Ends a listener's subscription when it is released (or on cancel()).
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    EventSubscription(EventSubscription&& other) noexcept : _cancel(std::exchange(other._cancel, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            _cancel = std::exchange(other._cancel, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(_cancel, {}))
            cancel();
    }

private:
    std::function<void()> _cancel;
};

// A shared stream of decoded items. With a channel, it listens to the host's event channel
// from the first subscription on for as long as it exists, decodes each payload and hands
// it to every listener; a payload that fails to decode becomes an error item and the
// stream goes on. Without a channel, items come from publish().
template <typename T>
class EventStream {
public:
    using Decoder = std::function<Decoded<T>(const engine::EncodableValue& payload)>;
    using Listener = std::function<void(const T& item)>;
    using ErrorListener = std::function<void(const PayloadError& error)>;

    explicit EventStream(std::string name) : _state(std::make_shared<State>()) { _state->name = std::move(name); }

    EventStream(engine::BinaryMessenger& messenger, std::string channel, Decoder decoder)
        : EventStream(channel)
    {
        _state->messenger = &messenger;
        _state->decoder = std::move(decoder);
    }

    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // Listeners see the items that arrive after they subscribed. Errors go to onError, or
    // to the log as unhandled when the listener takes none.
    [[nodiscard]] EventSubscription subscribe(Listener onItem, ErrorListener onError = {})
    {
        const int id = ++_state->lastId;
        _state->listeners[id] = Entry{std::move(onItem), std::move(onError)};
        startListening();
        std::weak_ptr<State> weak = _state;
        return EventSubscription([weak, id]() {
            if (auto state = weak.lock())
                state->listeners.erase(id);
        });
    }

    void publish(const T& item) { deliver(_state, item); }

private:
    struct Entry {
        Listener onItem;
        ErrorListener onError;
    };

    struct State {
        std::string name;
        engine::BinaryMessenger* messenger = nullptr;
        Decoder decoder;
        bool listening = false;
        int lastId = 0;
        std::map<int, Entry> listeners;
    };

    void startListening()
    {
        if (_state->listening || !_state->messenger)
            return;
        _state->listening = true;
        std::weak_ptr<State> weak = _state;
        engine::EventListener listener;
        listener.onEvent = [weak](const engine::EncodableValue& payload) {
            auto state = weak.lock();
            if (!state)
                return;
            auto decoded = state->decoder(payload);
            if (decoded.value)
                deliver(state, *decoded.value);
            else
                deliverError(state, decoded.error.value_or(PayloadError{PayloadMap::kBadEvent, "undecodable event"}));
        };
        listener.onError = [weak](const engine::MethodError& error) {
            if (auto state = weak.lock())
                deliverError(state, PayloadError{error.code, error.message});
        };
        engine::EventChannel(*_state->messenger, _state->name).listen(std::move(listener));
    }

    // Copies of the listener table, so that a listener may subscribe or leave while it runs.
    static void deliver(const std::shared_ptr<State>& state, const T& item)
    {
        const auto listeners = state->listeners;
        for (const auto& [id, entry] : listeners) {
            if (state->listeners.count(id) && entry.onItem)
                entry.onItem(item);
        }
    }

    static void deliverError(const std::shared_ptr<State>& state, const PayloadError& error)
    {
        const auto listeners = state->listeners;
        bool unhandled = listeners.empty();
        for (const auto& [id, entry] : listeners) {
            if (!state->listeners.count(id))
                continue;
            if (entry.onError)
                entry.onError(error);
            else
                unhandled = true;
        }
        if (unhandled)
            qCWarning(bridgeLog, "unhandled error on %s: %s: %s", state->name.c_str(), error.code.c_str(),
                      error.message.c_str());
    }

    std::shared_ptr<State> _state;
};

}  // namespace vlm::app
