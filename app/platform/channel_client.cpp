/*
 * Sends method calls on one named channel and turns every reply into a CallOutcome that holds
 * either the value or a ChannelFailure. invoke awaits the reply as a coroutine on the UI loop. The
 * two invokeFromAnyThread overloads send either a map or an already encoded call from any thread
 * and hand the outcome to a callback. Every failure goes through report, which logs a warning and
 * publishes it on the failures stream, unless the client has been destroyed by then, in which case
 * the failure is only logged. A shared flag, observed through weak pointers, tells the code that
 * runs later whether the client still exists.
 */
#include "platform/channel_client.h"

#include "channels/any_thread_messenger.h"
#include "channels/method_channel.h"

#include <QCoreApplication>

namespace vlm::app {

// All warnings from the channel clients use this one logging category.
Q_LOGGING_CATEGORY(bridgeLog, "velmorant.bridge")

ChannelClient::ChannelClient(engine::BinaryMessenger* messenger, std::string channel)
    : _messenger(messenger), _channel(channel), _failures(channel + " failures")
{
}

QCoro::Task<CallOutcome> ChannelClient::invoke(std::string method, std::optional<engine::EncodableMap> arguments)
{
    CallOutcome outcome;
    // Copied before the await, because the client may be destroyed while the call is suspended,
    // and the later failure still needs the channel name.
    const std::string channel = _channel;
    // Without a messenger the call fails at once with NO_HOST and never suspends.
    if (!_messenger) {
        outcome.failure = ChannelFailure{_channel, method, "NO_HOST", "the application has no host messenger"};
        report(*outcome.failure);
        co_return outcome;
    }
    engine::EncodableValue argument;
    // With no arguments the value stays default-constructed, which is the null the header
    // describes.
    if (arguments)
        argument = std::move(*arguments);
    // Taken before suspending; once the client is destroyed it expires, which tells the code after
    // the await not to touch the client's members.
    std::weak_ptr<bool> alive = _alive;
    // A MethodChannel is built for each call on the stored messenger and channel name.
    auto reply = co_await engine::MethodChannel(*_messenger, _channel).call(method, argument);
    if (auto* success = std::get_if<engine::MethodSuccess>(&reply)) {
        outcome.value = std::move(success->value);
    } else if (auto* error = std::get_if<engine::MethodError>(&reply)) {
        outcome.failure = ChannelFailure{channel, method, error->code, error->message};
    } else {
        outcome.failure = ChannelFailure{channel, method, "NOT_IMPLEMENTED",
                                         "the host does not handle \"" + method + "\""};
    }
    if (outcome.failure) {
        // When the client is gone, only the warning is written, because report would publish on a
        // stream that no longer exists.
        if (alive.expired())
            qCWarning(bridgeLog, "%s \"%s\" failed: %s: %s", channel.c_str(), method.c_str(),
                      outcome.failure->code.c_str(), outcome.failure->message.c_str());
        else
            report(*outcome.failure);
    }
    co_return outcome;
}

void ChannelClient::invokeFromAnyThread(std::string method, engine::EncodableMap arguments,
                                        std::function<void(CallOutcome outcome)> done)
{
    // Encodes the map into a standard method-call envelope and passes it to the bytes overload,
    // keeping the method name for reports.
    engine::Bytes call = engine::encodeMethodCall({method, engine::EncodableValue(std::move(arguments))});
    invokeFromAnyThread(std::move(method), std::move(call), std::move(done));
}

void ChannelClient::invokeFromAnyThread(std::string method, engine::Bytes message,
                                        std::function<void(CallOutcome outcome)> done)
{
    // Reported on the UI thread, where the client lives and dies.
    const auto reportLater = [channel = _channel, alive = std::weak_ptr<bool>(_alive), this](ChannelFailure failure) {
        // Without an application object there is no UI loop to post to, so the failure is only
        // logged.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            qCWarning(bridgeLog, "%s \"%s\" failed: %s: %s", channel.c_str(), failure.method.c_str(),
                      failure.code.c_str(), failure.message.c_str());
            return;
        }
        // Queued onto the application object's thread, so report runs there; the captured this is
        // used only after checking the alive flag.
        QMetaObject::invokeMethod(
            application,
            [alive, this, failure]() {
                if (!alive.expired())
                    report(failure);
                else
                    qCWarning(bridgeLog, "%s \"%s\" failed: %s: %s", failure.channel.c_str(), failure.method.c_str(),
                              failure.code.c_str(), failure.message.c_str());
            },
            Qt::QueuedConnection);
    };
    // Without a messenger, `done` runs synchronously on the calling thread, while the NO_HOST
    // report is posted to the UI thread.
    if (!_messenger) {
        CallOutcome outcome;
        outcome.failure = ChannelFailure{_channel, method, "NO_HOST", "the application has no host messenger"};
        reportLater(*outcome.failure);
        done(std::move(outcome));
        return;
    }
    engine::BinaryReply onReply =
        [channel = _channel, method, reportLater, done = std::move(done)](const engine::Bytes& bytes) {
            CallOutcome outcome;
            const engine::MethodReply reply = engine::decodeEnvelope(bytes);
            // The reply bytes are const here, so a success value is copied into the outcome rather
            // than moved.
            if (const auto* success = std::get_if<engine::MethodSuccess>(&reply))
                outcome.value = success->value;
            else if (const auto* error = std::get_if<engine::MethodError>(&reply))
                outcome.failure = ChannelFailure{channel, method, error->code, error->message};
            else
                outcome.failure = ChannelFailure{channel, method, "NOT_IMPLEMENTED",
                                                 "the host does not handle \"" + method + "\""};
            if (outcome.failure)
                reportLater(*outcome.failure);
            done(std::move(outcome));
        };
    // When the messenger has an any-thread side, the call is sent directly from the current
    // thread.
    if (engine::AnyThreadMessenger* anyThread = engine::anyThreadSide(*_messenger)) {
        anyThread->sendFromAnyThread(_channel, std::move(message), std::move(onReply));
        return;
    }
    // A messenger without that side is the UI thread's alone: the call takes the loop, as invoke() does.
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object the call is sent on the current thread.
    if (!application) {
        _messenger->send(_channel, std::move(message), std::move(onReply));
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [alive = std::weak_ptr<bool>(_alive), messenger = _messenger, channel = _channel, message = std::move(message),
         onReply = std::move(onReply)]() mutable {
            // The queued send happens only if the client still exists when the loop runs it.
            if (!alive.expired())
                messenger->send(channel, std::move(message), std::move(onReply));
        },
        Qt::QueuedConnection);
}

void ChannelClient::report(ChannelFailure failure)
{
    qCWarning(bridgeLog, "%s \"%s\" failed: %s: %s", failure.channel.c_str(), failure.method.c_str(),
              failure.code.c_str(), failure.message.c_str());
    // Every failure is both logged and published, so subscribers to failures() see failures from
    // calls that nobody awaits.
    _failures.publish(failure);
}

void ChannelClient::reportBadReply(const std::string& method, const std::string& message)
{
    // Uses the client's own channel with the BAD_REPLY code.
    report(ChannelFailure{_channel, method, "BAD_REPLY", message});
}

}  // namespace vlm::app
