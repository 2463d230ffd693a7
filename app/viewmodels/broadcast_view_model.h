#pragma once

#include "models/broadcast_vm_state.h"
#include "platform/broadcast_bridge.h"
#include "platform/preferences.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vlm::app {

// The broadcast side of the studio: up to eight RTMP channels with their stream settings,
// the channel being edited, the sound settings the host applies to every broadcast, the
// runtime of each channel from the host's events, the configuration hint and the log.
//
// The saved channels and sound settings are read synchronously at creation, and the six
// sound settings are sent to the host right after, so no change can come before the load.
// Operations that wait for the host return the host's answer (an empty success when
// nothing was sent); a failed call ends the operation there.
class BroadcastViewModel : public StateNotifier<BroadcastVmState> {
    Q_OBJECT
public:
    inline static const QString kChannelsKey = QStringLiteral("broadcast.channels");
    inline static const QString kSharedAudioSettingsKey = QStringLiteral("broadcast.shared_audio_settings");
    inline static const QString kLegacyConfigKey = QStringLiteral("rtmp_stream_config_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");
    static constexpr int kChannelLimit = ChannelLimitReachedHint::kChannelLimit;

    // readAutoReconnect gives the saved auto-reconnect setting at the moment it is called.
    BroadcastViewModel(BroadcastBridge& bridge, Preferences& preferences, std::function<bool()> readAutoReconnect,
                       QObject* parent = nullptr);
    ~BroadcastViewModel() override;

    // Registers the view model: made on its first read with the given bridge (the process-
    // wide one in the application), the container's preferences and the settings view
    // model's auto-reconnect flag.
    static void provide(ProviderContainer& providers, BroadcastBridge& bridge);

    // Channels.
    std::optional<QString> addChannel(const QString& name);
    void renameChannel(const QString& channelId, const QString& name);
    // A channel that is connecting, reconnecting or live is stopped on the host first.
    QCoro::Task<CallOutcome> removeChannel(QString channelId);
    void setActiveChannel(const QString& channelId);
    QCoro::Task<CallOutcome> setChannelEnabled(QString channelId, bool enabled);
    QCoro::Task<CallOutcome> toggleChannelEnabled(QString channelId);

    // Stream settings of the active channel, stored as given; checked when a channel starts.
    void setServerUrl(const QString& serverUrl);
    void setStreamKey(const QString& streamKey);
    void setPort(int port);
    void setAudioCodec(AudioCodec codec);
    void setStreamBitrate(int bitrateKbps);
    void setStreamStereo(bool isStereo);
    void setStreamName(const QString& name);
    void setStreamDescription(const QString& description);
    void setStreamGenre(const QString& genre);
    // A pasted setup: the server URL, and the key when one was found. A different server
    // without a key clears the stored key, so that one service's key is never sent to another.
    void applyPastedSetup(const QString& serverUrl, const QString& streamKey);

    // Sound settings; each sends its own setting to the host without waiting.
    void setMicMuted(bool muted);
    void setMicEnabled(bool enabled);
    void toggleMicMute();
    void togglePushToTalk();
    void setSelectedSource(SelectedAudioSource source);
    void setMicVolume(double volume);
    void setPlaylistVolume(double volume);
    void setMicBoost(double boost);
    void setSidechainEnabled(bool enabled);
    void setSidechainAmount(double amount);

    // Going live.
    ConfigHintPointer validateChannelConfig(const QString& channelId) const;
    QCoro::Task<CallOutcome> startChannel(QString channelId);
    QCoro::Task<CallOutcome> startAllChannels();
    // When no enabled channel could start, raises the hint startAllChannels would raise and
    // answers true, so a go-live asks nothing about a broadcast that cannot begin.
    bool raiseHintWhenNothingCanStart();
    QCoro::Task<CallOutcome> stopChannel(QString channelId);
    QCoro::Task<CallOutcome> stopAllChannels();
    QCoro::Task<CallOutcome> toggleChannel(QString channelId);
    QCoro::Task<CallOutcome> toggleBroadcast();
    QCoro::Task<CallOutcome> toggleChannelEnabledLive(QString channelId);
    void clearConfigHint();
    // What a hint's snack bar calls however it closes (dismissed, timed out, replaced): the
    // hint is cleared unless a newer one was raised meanwhile, so raising the same hint
    // again is always seen as new.
    void hintSnackBarClosed(const ConfigHintPointer& shownHint);
    void clearLogs();

    // Writes pending saves at once and stops listening to the host.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    void _onEvent(const BroadcastEvent& event);
    void _load();
    void _loadSharedAudioSettings();
    void _syncSharedAudioSettingsToBridge();
    void _persist();
    void _flushPersist();
    void _persistRaw(const QString& text);
    void _persistSharedAudioSettings();
    void _flushSharedAudio();
    nlohmann::ordered_json _sharedAudioSettingsJson() const;
    double _effectivePlaylistVolume() const;
    QString _nextAutoName() const;
    void _mutateActiveConfig(const std::function<void(StreamConfig&)>& change);
    void _setRuntime(const QString& channelId, ChannelRuntime runtime);
    ChannelRuntime _runtimeOf(const QString& channelId) const;
    void _setHint(ConfigHintPointer hint);

    BroadcastBridge& _bridge;
    Preferences& _preferences;
    std::function<bool()> _readAutoReconnect;
    EventSubscription _eventSub;
    Debouncer _persistTimer;
    Debouncer _sharedAudioTimer;
    bool _disposed = false;
    // Coroutines that resume after the view model is gone must not touch it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vlm::app
