/*
 * Drives channel sessions on the host and folds the host's events into per-channel runtimes, the
 * log and the configuration hint. startChannel publishes "connecting" before awaiting the bridge
 * and marks the channel as failed if the request is refused; stopChannel marks it idle only once
 * the host confirms. The all-channel and toggle operations go channel by channel and end at the
 * first failed call. _onEvent appends log entries, capped at the state's limit, records why a
 * channel is still retrying, maps host connection states to channel states and keeps statistics
 * and errors.
 */
#include "viewmodels/broadcast_view_model.h"

#include "protocol/broadcast_protocol.h"

namespace vlm::app {

namespace {

// A warning or error the host logged for a channel that is still trying says why it has not
// gone live yet; its own note that it will try again says nothing more than the state.
bool isRetryReason(const BroadcastLogEvent& log)
{
    namespace broadcast = protocol::broadcast;
    return (log.severity == broadcast::kSeverityWarning || log.severity == broadcast::kSeverityError)
        && log.message != broadcast::kReconnectingLog;
}

// Connected and live both show as live; idle and disconnected both show as idle.
BroadcastState channelState(ConnectionState state)
{
    switch (state) {
    case ConnectionState::connecting:
        return BroadcastState::connecting;
    case ConnectionState::reconnecting:
        return BroadcastState::reconnecting;
    case ConnectionState::connected:
    case ConnectionState::live:
        return BroadcastState::live;
    case ConnectionState::error:
        return BroadcastState::error;
    case ConnectionState::idle:
    case ConnectionState::disconnected:
        break;
    }
    return BroadcastState::idle;
}

}  // namespace

ConfigHintPointer BroadcastViewModel::validateChannelConfig(const QString& channelId) const
{
    const BroadcastChannel* channel = state().findChannel(channelId);
    // An unknown channel has no hint.
    return channel ? channel->setupHint() : nullptr;
}

QCoro::Task<CallOutcome> BroadcastViewModel::startChannel(QString channelId)
{
    const std::weak_ptr<bool> alive = _alive;
    const BroadcastChannel* channel = state().findChannel(channelId);
    // A disposed view model, an unknown channel or one already active returns an empty success
    // with nothing sent.
    if (_disposed || !channel || _runtimeOf(channelId).isActive())
        co_return CallOutcome{};
    // A channel whose setup is incomplete raises its hint and is not started.
    if (ConfigHintPointer hint = channel->setupHint()) {
        _setHint(std::move(hint));
        co_return CallOutcome{};
    }
    if (!_bridge.isProgramVideoSupported()) {
        _setHint(UnsupportedPlatformHint::instance());
        co_return CallOutcome{};
    }
    // Taken before the runtime changes: `channel` points into the state that publishing replaces.
    const QString name = channel->name;
    const nlohmann::ordered_json config = channel->config.toJson();

    // Published before the request, so the host's first state event can only follow it.
    ChannelRuntime runtime = _runtimeOf(channelId);
    runtime.state = BroadcastState::connecting;
    runtime.lastError.reset();
    runtime.retryReason.reset();
    _setRuntime(channelId, std::move(runtime));

    // Without a reader, auto-reconnect is on.
    const bool autoReconnect = _readAutoReconnect ? _readAutoReconnect() : true;
    CallOutcome outcome = co_await _bridge.start(channelId, name, config, autoReconnect);
    if (alive.expired() || outcome.succeeded())
        co_return outcome;
    // The host never took the request: no event will ever move the channel on from connecting.
    ChannelRuntime failed = _runtimeOf(channelId);
    // Only while still connecting: a host event may already have moved the channel on.
    if (failed.state == BroadcastState::connecting) {
        failed.state = BroadcastState::error;
        failed.lastError = QString::fromStdString(outcome.failure->message);
        _setRuntime(channelId, std::move(failed));
    }
    co_return outcome;
}

QCoro::Task<CallOutcome> BroadcastViewModel::startAllChannels()
{
    const std::weak_ptr<bool> alive = _alive;
    // Copied, because each startChannel publishes a new state while this loop runs.
    const std::vector<BroadcastChannel> channels = state().channels;
    bool foundEnabled = false;
    ConfigHintPointer firstHint;
    for (const BroadcastChannel& channel : channels) {
        if (!channel.isEnabled)
            continue;
        foundEnabled = true;
        // Channels with a setup hint are skipped and the rest still start; e.g. three enabled
        // channels with the second incomplete start the first and third, then the second's hint is
        // raised.
        if (ConfigHintPointer hint = channel.setupHint()) {
            if (!firstHint)
                firstHint = std::move(hint);
            continue;
        }
        CallOutcome outcome = co_await startChannel(channel.id);
        // The first failed start ends the loop; later channels are not started and no hint is
        // raised.
        if (alive.expired() || !outcome.succeeded())
            co_return outcome;
    }
    if (!foundEnabled)
        _setHint(NoEnabledChannelHint::instance());
    else if (firstHint)
        _setHint(std::move(firstHint));
    co_return CallOutcome{};
}

bool BroadcastViewModel::raiseHintWhenNothingCanStart()
{
    bool foundEnabled = false;
    ConfigHintPointer firstHint;
    for (const BroadcastChannel& channel : state().channels) {
        if (!channel.isEnabled)
            continue;
        foundEnabled = true;
        ConfigHintPointer hint = channel.setupHint();
        // One enabled channel that could start is enough: it answers false and raises nothing.
        if (!hint)
            return false;
        if (!firstHint)
            firstHint = std::move(hint);
    }
    // Reached only when every enabled channel has a hint, or none is enabled.
    _setHint(foundEnabled ? std::move(firstHint) : NoEnabledChannelHint::instance());
    return true;
}

QCoro::Task<CallOutcome> BroadcastViewModel::stopChannel(QString channelId)
{
    const std::weak_ptr<bool> alive = _alive;
    CallOutcome outcome = co_await _bridge.stop(channelId);
    // If the host refuses, the runtime is left as it was.
    if (alive.expired() || !outcome.succeeded())
        co_return outcome;
    ChannelRuntime runtime = _runtimeOf(channelId);
    runtime.state = BroadcastState::idle;
    runtime.lastError.reset();
    runtime.retryReason.reset();
    _setRuntime(channelId, std::move(runtime));
    co_return outcome;
}

QCoro::Task<CallOutcome> BroadcastViewModel::stopAllChannels()
{
    const std::weak_ptr<bool> alive = _alive;
    // Removed channels' entries too: their sessions still run on the host.
    std::vector<QString> activeIds;
    for (const auto& [id, runtime] : state().runtimes.entries()) {
        if (runtime.isActive())
            activeIds.push_back(id);
    }
    for (const QString& id : activeIds) {
        CallOutcome outcome = co_await stopChannel(id);
        // A failed stop leaves the remaining sessions running.
        if (alive.expired() || !outcome.succeeded())
            co_return outcome;
    }
    co_return CallOutcome{};
}

QCoro::Task<CallOutcome> BroadcastViewModel::toggleChannel(QString channelId)
{
    // Any active state, including connecting and reconnecting, counts as running here.
    if (_runtimeOf(channelId).isActive())
        co_return co_await stopChannel(channelId);
    co_return co_await startChannel(channelId);
}

QCoro::Task<CallOutcome> BroadcastViewModel::toggleBroadcast()
{
    if (state().anyActive())
        co_return co_await stopAllChannels();
    co_return co_await startAllChannels();
}

QCoro::Task<CallOutcome> BroadcastViewModel::toggleChannelEnabledLive(QString channelId)
{
    const std::weak_ptr<bool> alive = _alive;
    const BroadcastChannel* channel = state().findChannel(channelId);
    if (!channel)
        co_return CallOutcome{};
    const bool enabled = !channel->isEnabled;
    // Disabling goes through setChannelEnabled, which stops the channel first; enabling then
    // starts it.
    CallOutcome outcome = co_await setChannelEnabled(channelId, enabled);
    if (alive.expired() || !outcome.succeeded())
        co_return outcome;
    if (enabled)
        co_return co_await startChannel(channelId);
    co_return outcome;
}

void BroadcastViewModel::clearConfigHint()
{
    _setHint(nullptr);
}

void BroadcastViewModel::hintSnackBarClosed(const ConfigHintPointer& shownHint)
{
    // Hints are compared by pointer, so a newer hint, even one with the same content, is not
    // cleared; a null hint clears nothing.
    if (shownHint && state().hint == shownHint)
        _setHint(nullptr);
}

void BroadcastViewModel::clearLogs()
{
    BroadcastVmState next = state();
    next.logs.clear();
    setState(std::move(next));
}

void BroadcastViewModel::_onEvent(const BroadcastEvent& event)
{
    if (const auto* log = event.as<BroadcastLogEvent>()) {
        BroadcastVmState next = state();
        next.logs.push_back(BroadcastLogEntry{log->timestampMs, QString::fromStdString(log->message),
                                              QString::fromStdString(log->severity)});
        // Only the newest entries up to the limit are kept; the oldest are erased first.
        if (next.logs.size() > BroadcastVmState::kLogLimit)
            next.logs.erase(next.logs.begin(), next.logs.end() - BroadcastVmState::kLogLimit);
        if (event.channelId && isRetryReason(*log)) {
            const QString channelId = QString::fromStdString(*event.channelId);
            ChannelRuntime runtime = next.runtimeOf(channelId);
            // A retry reason is kept only while the channel is connecting or reconnecting; in
            // other states the log entry is stored but the runtime is left alone.
            if (runtime.state == BroadcastState::connecting || runtime.state == BroadcastState::reconnecting) {
                runtime.retryReason = QString::fromStdString(log->message);
                next.runtimes.set(channelId, std::move(runtime));
            }
        }
        setState(std::move(next));
        return;
    }
    // Events without a channel id apply to the active channel; with none active they are dropped.
    const std::optional<QString> channelId =
        event.channelId ? std::optional<QString>(QString::fromStdString(*event.channelId)) : state().activeChannelId;
    if (!channelId)
        return;
    ChannelRuntime runtime = _runtimeOf(*channelId);
    if (const auto* changed = event.as<BroadcastStateChanged>()) {
        runtime.state = channelState(changed->state);
        // Going live clears both the last error and the retry reason.
        if (runtime.state == BroadcastState::live) {
            runtime.lastError.reset();
            runtime.retryReason.reset();
        }
        _setRuntime(*channelId, std::move(runtime));
    } else if (const auto* stats = event.as<BroadcastStats>()) {
        BroadcastStatistics statistics;
        // Uptime arrives in milliseconds, e.g. 1500 becomes 1.5 seconds.
        statistics.uptimeSeconds = static_cast<double>(stats->uptimeMs) / 1000.0;
        // A byte count of 0 keeps the previous count instead of resetting it.
        statistics.bytesSent = stats->bytesSent > 0 ? stats->bytesSent : runtime.statistics.bytesSent;
        statistics.bitrateKbps = stats->bitrateKbps;
        statistics.droppedFrames = stats->droppedFrames;
        runtime.statistics = statistics;
        _setRuntime(*channelId, std::move(runtime));
    } else if (const auto* error = event.as<BroadcastError>()) {
        // Only a "rejected" error sets the error state and raises the rejection hint; any other
        // error records its message and leaves the state as it was.
        const bool rejected = error->code == "rejected";
        if (rejected)
            runtime.state = BroadcastState::error;
        runtime.lastError = QString::fromStdString(error->message);
        _setRuntime(*channelId, std::move(runtime));
        if (rejected)
            _setHint(ConnectionRejectedHint::instance());
    }
}

void BroadcastViewModel::_setRuntime(const QString& channelId, ChannelRuntime runtime)
{
    BroadcastVmState next = state();
    next.runtimes.set(channelId, std::move(runtime));
    setState(std::move(next));
}

ChannelRuntime BroadcastViewModel::_runtimeOf(const QString& channelId) const
{
    return state().runtimeOf(channelId);
}

void BroadcastViewModel::_setHint(ConfigHintPointer hint)
{
    BroadcastVmState next = state();
    // The pointer is replaced even when it is the same hint, so hintSnackBarClosed can compare by
    // identity.
    next.hint = std::move(hint);
    setState(std::move(next));
}

}  // namespace vlm::app
