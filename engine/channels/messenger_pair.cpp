/*
 * Links two in-process endpoints, host and app, so that what one sends reaches the other's handler
 * for that channel name. Ordinary sends and their replies are each posted as queued calls on the
 * owning MessengerPair, so delivery and answers happen later on that object's thread, never inside
 * the sender's call. The any-thread path skips the queue: it runs the peer's any-thread handler on
 * the sending thread under a shared lock, and falls back to the queued send when there is none.
 * The pair owns both endpoints and wires them to each other at construction.
 */
#include "messenger_pair.h"

#include "any_thread_messenger.h"

#include <QPointer>

#include <mutex>
#include <shared_mutex>

namespace vlm::engine {

class MessengerPair::Endpoint : public BinaryMessenger, public AnyThreadMessenger {
public:
    explicit Endpoint(MessengerPair& owner) : _owner(owner) {}

    void connectTo(Endpoint* peer) { _peer = peer; }

    // The peer pointer is read now and captured, so the message goes to whichever endpoint was
    // connected at send time.
    void send(const std::string& channel, Bytes message, BinaryReply onReply) override
    {
        Endpoint* peer = _peer;
        QMetaObject::invokeMethod(
            &_owner,
            [peer, channel, message = std::move(message), reply = replyPoster(std::move(onReply))]() mutable {
                peer->deliver(channel, message, std::move(reply));
            },
            Qt::QueuedConnection);
    }

    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override
    {
        if (handler)
            _handlers[channel] = std::move(handler);
        else
            _handlers.erase(channel);
    }

    // The lock and lookup use the peer's any-thread table, since the message is meant for the
    // other side.
    void sendFromAnyThread(const std::string& channel, Bytes message, BinaryReply onReply) override
    {
        {
            // Held during the call, so a handler is never removed while it runs.
            const std::shared_lock lock(_peer->_anyThreadMutex);
            const auto found = _peer->_anyThreadHandlers.find(channel);
            if (found != _peer->_anyThreadHandlers.end()) {
                // The reply is passed straight through, not through replyPoster, so it may run on
                // whatever thread the handler answers from; a missing onReply becomes a no-op so
                // the handler can always call it.
                found->second(std::move(message), onReply ? std::move(onReply) : [](const Bytes&) {});
                return;
            }
        }
        // This is outside the locked block, so the queued fallback never runs while the shared
        // lock is held.
        send(channel, std::move(message), std::move(onReply));
    }

    void setAnyThreadMessageHandler(const std::string& channel, AnyThreadMessageHandler handler) override
    {
        // The exclusive lock waits for every shared lock held by a running handler, which is how
        // removal waits for calls in progress.
        const std::unique_lock lock(_anyThreadMutex);
        if (handler)
            _anyThreadHandlers[channel] = std::move(handler);
        else
            _anyThreadHandlers.erase(channel);
    }

private:
    // Replies travel back through the event loop as well, and only the first one counts.
    BinaryReply replyPoster(BinaryReply onReply)
    {
        // The QPointer turns a reply that arrives after the pair is destroyed into a no-op instead
        // of posting to a dead object.
        QPointer<MessengerPair> owner(&_owner);
        // The flag is shared by every copy of the returned function, so a second reply from any
        // copy is ignored.
        auto answered = std::make_shared<bool>(false);
        return [owner, answered, onReply = std::move(onReply)](const Bytes& reply) {
            if (*answered || !owner)
                return;
            *answered = true;
            // A send without onReply still marks the reply as answered, then discards it.
            if (!onReply)
                return;
            QMetaObject::invokeMethod(
                owner.data(), [onReply, reply]() { onReply(reply); }, Qt::QueuedConnection);
        };
    }

    void deliver(const std::string& channel, const Bytes& message, BinaryReply reply)
    {
        const auto found = _handlers.find(channel);
        if (found == _handlers.end()) {
            // An empty reply is the "nobody handled the message" signal that callers see.
            reply({});
            return;
        }
        // A copy, so that a handler may replace itself while it runs.
        auto handler = found->second;
        handler(message, std::move(reply));
    }

    MessengerPair& _owner;
    Endpoint* _peer = nullptr;
    std::map<std::string, BinaryMessageHandler> _handlers;
    std::shared_mutex _anyThreadMutex;
    std::map<std::string, AnyThreadMessageHandler> _anyThreadHandlers;
};

// Both endpoints point back at this pair, which owns them and is the target of every posted
// delivery.
MessengerPair::MessengerPair(QObject* parent)
    : QObject(parent), _host(std::make_unique<Endpoint>(*this)), _app(std::make_unique<Endpoint>(*this))
{
    _host->connectTo(_app.get());
    _app->connectTo(_host.get());
}

MessengerPair::~MessengerPair() = default;

BinaryMessenger& MessengerPair::host()
{
    return *_host;
}

BinaryMessenger& MessengerPair::app()
{
    return *_app;
}

}  // namespace vlm::engine
