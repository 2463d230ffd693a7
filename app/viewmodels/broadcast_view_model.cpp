/*
 * Keeps the broadcast channels and the shared sound settings, saves them to preferences and pushes
 * the sound settings to the host bridge. Construction subscribes to the bridge's events, then
 * _load reads the saved channel list, falling back to one "Main" channel built from the legacy
 * config key, and _loadSharedAudioSettings reads the sound record and sends all six settings to
 * the bridge. Each mutator copies the state, changes the copy and publishes it with setState, then
 * schedules a debounced write: channel edits through _persistTimer, sound settings through
 * _sharedAudioTimer. dispose and flushSaves write both at once. Operations that stop a running
 * session await the host and check the _alive token before touching state again.
 */
#include "viewmodels/broadcast_view_model.h"

#include "viewmodels/settings_view_model.h"

#include <QSet>

#include <algorithm>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Parses without throwing: unreadable text gives a discarded value, which fails the is_array and
// is_object checks the callers make.
Json parseJson(const QString& text)
{
    return Json::parse(text.toStdString(), nullptr, false);
}

// Gives the saved name of a source; mixed and any value outside the three cases come out as
// "mixed".
QString sourceName(SelectedAudioSource source)
{
    switch (source) {
    case SelectedAudioSource::mic:
        return QStringLiteral("mic");
    case SelectedAudioSource::playlist:
        return QStringLiteral("playlist");
    case SelectedAudioSource::mixed:
        break;
    }
    return QStringLiteral("mixed");
}

// The value's text form, lower-cased, against the value names in order; none when no name matches.
std::optional<SelectedAudioSource> _audioSourceFromJson(const Json& value)
{
    // A null value is treated like an absent key.
    if (value.is_null())
        return std::nullopt;
    // A non-string value is compared by its dump, so "Mic" matches mic after lower-casing, while a
    // number such as 1 becomes "1" and matches no source.
    const QString text = QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()).toLower();
    for (const SelectedAudioSource source :
         {SelectedAudioSource::mic, SelectedAudioSource::playlist, SelectedAudioSource::mixed}) {
        if (text == sourceName(source))
            return source;
    }
    return std::nullopt;
}

// Any JSON number, integer or floating, is taken; an absent key or another kind keeps the current
// value and, unlike the boolean reader, does not spoil the record.
double _doubleFromJson(const Json& object, const char* key, double current)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : current;
}

}  // namespace

BroadcastViewModel::BroadcastViewModel(BroadcastBridge& bridge, Preferences& preferences,
                                       std::function<bool()> readAutoReconnect, QObject* parent)
    : StateNotifier<BroadcastVmState>(BroadcastVmState{}, parent),
      _bridge(bridge),
      _preferences(preferences),
      _readAutoReconnect(std::move(readAutoReconnect))
{
    // Subscribed before the load, so the subscription already exists when _load publishes state
    // and sends the sound settings.
    _eventSub = _bridge.events().subscribe([this](const BroadcastEvent& event) { _onEvent(event); });
    _load();
}

BroadcastViewModel::~BroadcastViewModel() = default;

void BroadcastViewModel::provide(ProviderContainer& providers, BroadcastBridge& bridge)
{
    providers.provide<BroadcastViewModel>([&bridge](ProviderContainer& container) {
        Preferences& preferences = container.read<Preferences>();
        // The reader dereferences this pointer at each start, so it relies on the container still
        // existing then.
        ProviderContainer* owner = &container;
        // Read at each start, so a changed setting applies from the next start on.
        return std::make_unique<BroadcastViewModel>(
            bridge, preferences, [owner]() { return owner->read<SettingsViewModel>().state().autoReconnect; });
    });
}

void BroadcastViewModel::_load()
{
    std::optional<std::vector<BroadcastChannel>> saved;
    if (_preferences.contains(kChannelsKey)) {
        const QString raw = _preferences.getString(kChannelsKey);
        const Json parsed = parseJson(raw);
        std::vector<BroadcastChannel> readable;
        // A saved "[]" counts as whole: saved becomes an empty list, the view model starts with no
        // channels and nothing is migrated.
        bool isWhole = parsed.is_array();
        if (isWhole) {
            for (const Json& element : parsed) {
                auto channel = BroadcastChannel::fromJson(element);
                if (channel.value)
                    readable.push_back(std::move(*channel.value));
                else
                    isWhole = false;
            }
        }
        if (!isWhole) {
            // Kept aside before any later write replaces it.
            _preferences.setString(kChannelsKey + kUnreadableSuffix, raw);
        }
        // One bad element costs only that element; a list with nothing readable is migrated.
        if (isWhole || !readable.empty())
            saved = std::move(readable);
    }

    BroadcastVmState next = state();
    // Example: an array of three with one unreadable element keeps two channels and copies the raw
    // text aside, but nothing is rewritten until the next channel edit.
    if (saved) {
        next.channels = std::move(*saved);
    } else {
        // Fallback when the key is absent, unparsable or yields no readable channel: the legacy
        // config if it parses, otherwise default settings.
        StreamConfig config;
        if (_preferences.contains(kLegacyConfigKey)) {
            auto legacy = StreamConfig::fromJson(parseJson(_preferences.getString(kLegacyConfigKey)));
            if (legacy.value)
                config = std::move(*legacy.value);
        }
        next.channels = {BroadcastChannel::create(QStringLiteral("Main"), std::move(config))};
    }
    // The first channel becomes active after every load; with an empty list there is no active
    // channel.
    next.activeChannelId =
        next.channels.empty() ? std::nullopt : std::optional<QString>(next.channels.front().id);
    setState(std::move(next));
    // Only the fallback path writes; that write goes through _persistRaw, which also deletes the
    // legacy key.
    if (!saved)
        _persist();
    _loadSharedAudioSettings();
}

void BroadcastViewModel::_loadSharedAudioSettings()
{
    if (_preferences.contains(kSharedAudioSettingsKey)) {
        const Json saved = parseJson(_preferences.getString(kSharedAudioSettingsKey));
        if (saved.is_object()) {
            BroadcastVmState next = state();
            bool isReadable = true;
            // Absent or null keeps the current value; another kind spoils the whole record.
            const auto readBool = [&](const char* key) -> std::optional<bool> {
                const auto found = saved.find(key);
                if (found == saved.end() || found->is_null())
                    return std::nullopt;
                if (!found->is_boolean()) {
                    isReadable = false;
                    return std::nullopt;
                }
                return found->get<bool>();
            };
            // An absent or null push-to-talk flag means off, not the current value.
            next.isPushToTalk = readBool("isPushToTalk").value_or(false);
            const std::optional<bool> micMuted = readBool("isMicMuted");
            // Push-to-talk forces the mic muted whatever the record says: isPushToTalk true with
            // isMicMuted false still loads as muted.
            next.isMicMuted = next.isPushToTalk || micMuted.value_or(next.isMicMuted);
            next.isPlaylistMuted = readBool("isPlaylistMuted").value_or(next.isPlaylistMuted);
            next.sidechainEnabled = readBool("sidechainEnabled").value_or(next.sidechainEnabled);
            // An unreadable source name keeps the current source without spoiling the rest of the
            // record.
            if (const auto source = saved.find("selectedSource"); source != saved.end())
                next.selectedSource = _audioSourceFromJson(*source).value_or(next.selectedSource);
            next.micVolume = _doubleFromJson(saved, "micVolume", next.micVolume);
            next.masterVolume = _doubleFromJson(saved, "masterVolume", next.masterVolume);
            next.playlistVolume = _doubleFromJson(saved, "playlistVolume", next.playlistVolume);
            // Loaded values are clamped like the setters clamp them, e.g. a saved boost of 10
            // loads as 8 and a sidechain amount of -0.2 as 0.
            next.micBoost = std::clamp(_doubleFromJson(saved, "micBoost", next.micBoost), 1.0, 8.0);
            next.sidechainAmount = std::clamp(_doubleFromJson(saved, "sidechainAmount", next.sidechainAmount), 0.0, 1.0);
            // A non-boolean flag discards every value from the record, not just that flag; the
            // defaults then stay in force.
            if (isReadable)
                setState(std::move(next));
        }
    }
    // Runs whether or not a record was read, so the host always receives the state as loaded.
    _syncSharedAudioSettingsToBridge();
}

void BroadcastViewModel::_syncSharedAudioSettingsToBridge()
{
    const BroadcastVmState& current = state();
    // Sent without waiting: each call is answered in order and failures reach callFailures().
    _bridge.setSource(current.selectedSource);
    _bridge.setMicMuted(current.isMicMuted);
    // The mic level sent is scaled by the master volume, e.g. mic 0.8 with master 0.5 sends 0.4.
    _bridge.setMicVolume(current.micVolume * current.masterVolume);
    _bridge.setPlaylistVolume(_effectivePlaylistVolume());
    _bridge.setMicBoost(current.micBoost);
    _bridge.setSidechain(current.sidechainEnabled, current.sidechainAmount);
}

void BroadcastViewModel::_persist()
{
    // _flushPersist reads the state when it runs, so however many edits came first, only the
    // latest channel list is written.
    _persistTimer.call([this]() { _flushPersist(); });
}

void BroadcastViewModel::_flushPersist()
{
    // Pending timer callbacks that fire after dispose write nothing.
    if (_disposed)
        return;
    Json list = Json::array();
    for (const BroadcastChannel& channel : state().channels)
        list.push_back(channel.toJson());
    _persistRaw(QString::fromStdString(list.dump()));
}

void BroadcastViewModel::_persistRaw(const QString& text)
{
    _preferences.setString(kChannelsKey, text);
    // Every channel write drops the legacy key, so the legacy config is migrated only once.
    _preferences.remove(kLegacyConfigKey);
}

void BroadcastViewModel::_persistSharedAudioSettings()
{
    _sharedAudioTimer.call([this]() { _flushSharedAudio(); });
}

void BroadcastViewModel::_flushSharedAudio()
{
    if (_disposed)
        return;
    _preferences.setString(kSharedAudioSettingsKey, QString::fromStdString(_sharedAudioSettingsJson().dump()));
}

Json BroadcastViewModel::_sharedAudioSettingsJson() const
{
    const BroadcastVmState& current = state();
    Json json = Json::object();
    json["selectedSource"] = sourceName(current.selectedSource).toStdString();
    json["micVolume"] = current.micVolume;
    json["masterVolume"] = current.masterVolume;
    json["playlistVolume"] = current.playlistVolume;
    json["micBoost"] = current.micBoost;
    json["sidechainEnabled"] = current.sidechainEnabled;
    json["sidechainAmount"] = current.sidechainAmount;
    json["isMicMuted"] = current.isMicMuted;
    json["isPlaylistMuted"] = current.isPlaylistMuted;
    json["isPushToTalk"] = current.isPushToTalk;
    return json;
}

double BroadcastViewModel::_effectivePlaylistVolume() const
{
    const BroadcastVmState& current = state();
    // A muted playlist sends 0 regardless of the volumes; otherwise playlist 0.6 with master 0.5
    // gives 0.3.
    return current.isPlaylistMuted ? 0.0 : current.playlistVolume * current.masterVolume;
}

void BroadcastViewModel::flushSaves()
{
    _persistTimer.flush();
    _sharedAudioTimer.flush();
}

void BroadcastViewModel::dispose()
{
    // A second dispose does nothing.
    if (_disposed)
        return;
    // Flushed while _disposed is still false, so these writes go through; the flag is set only
    // after the subscription is cancelled.
    _persistTimer.flush();
    _sharedAudioTimer.flush();
    _eventSub.cancel();
    _disposed = true;
}

std::optional<QString> BroadcastViewModel::addChannel(const QString& name)
{
    // At the limit nothing is added: the limit hint is raised and no id is returned.
    if (state().channels.size() >= static_cast<std::size_t>(kChannelLimit)) {
        _setHint(ChannelLimitReachedHint::instance());
        return std::nullopt;
    }
    QString trimmed = name.trimmed();
    // A blank or whitespace-only name gets the next automatic name.
    if (trimmed.isEmpty())
        trimmed = _nextAutoName();
    BroadcastChannel channel = BroadcastChannel::create(trimmed);
    const QString id = channel.id;
    BroadcastVmState next = state();
    next.channels.push_back(std::move(channel));
    // The new channel becomes the one being edited.
    next.activeChannelId = id;
    setState(std::move(next));
    _persist();
    return id;
}

// Starts at one past the channel count and takes the first "Channel N" not already used, up to
// 998; e.g. channels "Main" and "Channel 3" give "Channel 4". If every number is taken it returns
// "Channel count+1" even though that name exists.
QString BroadcastViewModel::_nextAutoName() const
{
    QSet<QString> names;
    for (const BroadcastChannel& channel : state().channels)
        names.insert(channel.name);
    const int count = static_cast<int>(state().channels.size());
    for (int number = count + 1; number <= 998; ++number) {
        const QString candidate = QStringLiteral("Channel %1").arg(number);
        if (!names.contains(candidate))
            return candidate;
    }
    return QStringLiteral("Channel %1").arg(count + 1);
}

void BroadcastViewModel::renameChannel(const QString& channelId, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A blank name is ignored; an unknown id still republishes the unchanged state and schedules a
    // save.
    if (trimmed.isEmpty())
        return;
    BroadcastVmState next = state();
    for (BroadcastChannel& channel : next.channels) {
        if (channel.id == channelId)
            channel.name = trimmed;
    }
    setState(std::move(next));
    _persist();
}

QCoro::Task<CallOutcome> BroadcastViewModel::removeChannel(QString channelId)
{
    // A weak copy: after each await, an expired token means the view model is gone and nothing of
    // it may be touched.
    const std::weak_ptr<bool> alive = _alive;
    // A connecting or reconnecting session would otherwise retry for ever, out of sight.
    if (_runtimeOf(channelId).isActive()) {
        CallOutcome stopped = co_await stopChannel(channelId);
        // A failed stop leaves the channel in place and returns the host's failure.
        if (alive.expired() || !stopped.succeeded())
            co_return stopped;
    }
    BroadcastVmState next = state();
    std::erase_if(next.channels, [&channelId](const BroadcastChannel& channel) { return channel.id == channelId; });
    // Removing the active channel makes the first remaining one active, or none when the list is
    // now empty.
    if (next.activeChannelId == channelId) {
        next.activeChannelId =
            next.channels.empty() ? std::nullopt : std::optional<QString>(next.channels.front().id);
    }
    // Dropping the runtime keeps the removed channel out of stopAllChannels and anyActive.
    next.runtimes.remove(channelId);
    setState(std::move(next));
    _persist();
    co_return CallOutcome{};
}

void BroadcastViewModel::setActiveChannel(const QString& channelId)
{
    // An unknown id leaves the active channel unchanged.
    if (!state().findChannel(channelId))
        return;
    BroadcastVmState next = state();
    next.activeChannelId = channelId;
    setState(std::move(next));
}

QCoro::Task<CallOutcome> BroadcastViewModel::setChannelEnabled(QString channelId, bool enabled)
{
    const std::weak_ptr<bool> alive = _alive;
    const BroadcastChannel* channel = state().findChannel(channelId);
    // Unknown channel or no change: nothing is sent or saved.
    if (!channel || channel->isEnabled == enabled)
        co_return CallOutcome{};
    if (!enabled && _runtimeOf(channelId).isActive()) {
        CallOutcome stopped = co_await stopChannel(channelId);
        if (alive.expired() || !stopped.succeeded())
            co_return stopped;
    }
    // Built from the state as it is after the stop.
    BroadcastVmState next = state();
    const auto found = std::find_if(next.channels.begin(), next.channels.end(),
                                    [&channelId](const BroadcastChannel& item) { return item.id == channelId; });
    // The channel may have been removed while the stop was awaited; then nothing changes.
    if (found == next.channels.end())
        co_return CallOutcome{};
    found->isEnabled = enabled;
    // Enabling or disabling a channel also makes it the one being edited.
    next.activeChannelId = channelId;
    setState(std::move(next));
    _persist();
    co_return CallOutcome{};
}

QCoro::Task<CallOutcome> BroadcastViewModel::toggleChannelEnabled(QString channelId)
{
    const BroadcastChannel* channel = state().findChannel(channelId);
    if (!channel)
        co_return CallOutcome{};
    co_return co_await setChannelEnabled(channelId, !channel->isEnabled);
}

void BroadcastViewModel::_mutateActiveConfig(const std::function<void(StreamConfig&)>& change)
{
    // With no active channel no setter changes or saves anything.
    if (!state().activeChannel())
        return;
    BroadcastVmState next = state();
    for (BroadcastChannel& channel : next.channels) {
        // Only the first channel with the active id is changed.
        if (channel.id == next.activeChannelId) {
            change(channel.config);
            break;
        }
    }
    setState(std::move(next));
    _persist();
}

void BroadcastViewModel::setServerUrl(const QString& serverUrl)
{
    _mutateActiveConfig([&serverUrl](StreamConfig& config) { config.serverUrl = serverUrl; });
}

void BroadcastViewModel::setStreamKey(const QString& streamKey)
{
    _mutateActiveConfig([&streamKey](StreamConfig& config) { config.streamKey = streamKey; });
}

void BroadcastViewModel::setPort(int port)
{
    _mutateActiveConfig([port](StreamConfig& config) { config.port = port; });
}

void BroadcastViewModel::setAudioCodec(AudioCodec codec)
{
    _mutateActiveConfig([codec](StreamConfig& config) { config.audioCodec = codec; });
}

void BroadcastViewModel::setStreamBitrate(int bitrateKbps)
{
    _mutateActiveConfig([bitrateKbps](StreamConfig& config) { config.bitrate = bitrateKbps; });
}

void BroadcastViewModel::setStreamStereo(bool isStereo)
{
    _mutateActiveConfig([isStereo](StreamConfig& config) { config.isStereo = isStereo; });
}

void BroadcastViewModel::setStreamName(const QString& name)
{
    _mutateActiveConfig([&name](StreamConfig& config) { config.streamName = name; });
}

void BroadcastViewModel::setStreamDescription(const QString& description)
{
    _mutateActiveConfig([&description](StreamConfig& config) { config.streamDescription = description; });
}

void BroadcastViewModel::setStreamGenre(const QString& genre)
{
    _mutateActiveConfig([&genre](StreamConfig& config) { config.streamGenre = genre; });
}

void BroadcastViewModel::applyPastedSetup(const QString& serverUrl, const QString& streamKey)
{
    _mutateActiveConfig([&serverUrl, &streamKey](StreamConfig& config) {
        // Example: stored server A with key K, paste server B with no key: the key is cleared.
        // Pasting A again with only added spaces and no key keeps K, since the comparison is on
        // trimmed URLs.
        if (!streamKey.isEmpty())
            config.streamKey = streamKey;
        else if (config.serverUrl.trimmed() != serverUrl.trimmed())
            config.streamKey.clear();
        config.serverUrl = serverUrl;
    });
}

void BroadcastViewModel::setMicMuted(bool muted)
{
    // Setting the current value sends and saves nothing; push-to-talk is left as it is.
    if (state().isMicMuted == muted)
        return;
    BroadcastVmState next = state();
    next.isMicMuted = muted;
    setState(std::move(next));
    _bridge.setMicMuted(muted);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setMicEnabled(bool enabled)
{
    // Enabled is the inverse of muted.
    setMicMuted(!enabled);
}

void BroadcastViewModel::toggleMicMute()
{
    setMicMuted(!state().isMicMuted);
}

void BroadcastViewModel::togglePushToTalk()
{
    BroadcastVmState next = state();
    next.isPushToTalk = !next.isPushToTalk;
    // Turning push-to-talk off leaves the mic muted until it is unmuted separately.
    const bool turnedOn = next.isPushToTalk;
    if (turnedOn)
        next.isMicMuted = true;
    setState(std::move(next));
    // Sent even when already muted, so the host is sure to match.
    if (turnedOn)
        _bridge.setMicMuted(true);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setSelectedSource(SelectedAudioSource source)
{
    BroadcastVmState next = state();
    next.selectedSource = source;
    setState(std::move(next));
    _bridge.setSource(source);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setMicVolume(double volume)
{
    BroadcastVmState next = state();
    next.micVolume = volume;
    setState(std::move(next));
    // Sends the mic volume scaled by the master volume from the state just published.
    _bridge.setMicVolume(volume * state().masterVolume);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setPlaylistVolume(double volume)
{
    BroadcastVmState next = state();
    next.playlistVolume = volume;
    setState(std::move(next));
    // While the playlist is muted this still sends 0, though the new volume is stored and saved.
    _bridge.setPlaylistVolume(_effectivePlaylistVolume());
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setMicBoost(double boost)
{
    BroadcastVmState next = state();
    // Boost kept between 1 and 8, e.g. 0.5 becomes 1.
    next.micBoost = std::clamp(boost, 1.0, 8.0);
    setState(std::move(next));
    _bridge.setMicBoost(state().micBoost);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setSidechainEnabled(bool enabled)
{
    BroadcastVmState next = state();
    next.sidechainEnabled = enabled;
    setState(std::move(next));
    _bridge.setSidechain(enabled, state().sidechainAmount);
    _persistSharedAudioSettings();
}

void BroadcastViewModel::setSidechainAmount(double amount)
{
    BroadcastVmState next = state();
    // Amount kept between 0 and 1; the clamped value is what is sent and saved.
    next.sidechainAmount = std::clamp(amount, 0.0, 1.0);
    setState(std::move(next));
    _bridge.setSidechain(state().sidechainEnabled, state().sidechainAmount);
    _persistSharedAudioSettings();
}

}  // namespace vlm::app
