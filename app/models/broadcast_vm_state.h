#pragma once

#include "models/broadcast_channel.h"
#include "models/broadcast_log_entry.h"
#include "models/channel_runtime_map.h"
#include "models/config_hint.h"
#include "models/selected_audio_source.h"

#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

// The state of the broadcast view model. Changes are made on a copy and published whole.
struct BroadcastVmState {
    static constexpr std::size_t kLogLimit = 100;

    // In the user's order; new channels at the end.
    std::vector<BroadcastChannel> channels;
    // The channel whose settings the editors show and change.
    std::optional<QString> activeChannelId;
    ChannelRuntimeMap runtimes;
    bool isMicMuted = false;
    // Only loaded from the saved settings; no operation changes it.
    bool isPlaylistMuted = false;
    bool isPushToTalk = false;
    SelectedAudioSource selectedSource = SelectedAudioSource::mixed;
    double micVolume = 0.8;
    // Only loaded from the saved settings; applied to both volumes sent to the host.
    double masterVolume = 1.0;
    double playlistVolume = 1.0;
    double micBoost = 3.0;
    bool sidechainEnabled = false;
    double sidechainAmount = 0.65;
    // Null when there is no hint to show.
    ConfigHintPointer hint;
    // Oldest first, at most the newest kLogLimit.
    std::vector<BroadcastLogEntry> logs;

    // These count over the runtime map, entries of removed channels included.
    int liveCount() const;
    bool anyLive() const;
    bool anyActive() const;
    // Live over connecting (reconnecting included) over error over idle.
    BroadcastState aggregateState() const;
    // The aggregate, except that channels which are all between attempts read as reconnecting.
    BroadcastState statusState() const;
    // Why a reconnecting channel is still trying: the active channel's when it reconnects, else
    // the first reconnecting one's in list order. None when no reconnecting channel has a reason.
    std::optional<QString> retryReason() const;
    ChannelRuntime activeRuntime() const;
    const BroadcastChannel* activeChannel() const;
    // A copy: a default one when no channel is active.
    StreamConfig config() const;
    BroadcastStatistics statistics() const;

    const BroadcastChannel* findChannel(const QString& channelId) const;
    const ChannelRuntime& runtimeOf(const QString& channelId) const;
};

}  // namespace vlm::app
