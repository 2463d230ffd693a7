#pragma once

#include "models/audio_state.h"
#include "platform/audio_transport_bridge.h"
#include "platform/preferences.h"
#include "util/audio_file_paths.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <set>

namespace vlm::app {

// Where the queue finds the documents folder and the time for its meter filters.
struct AudioViewModelEnvironment {
    std::function<AudioFilePaths::DocumentsDir()> documentsDirectory = &AudioFilePaths::documentsDirectory;
    // Milliseconds; a stopwatch started at creation when empty.
    std::function<qint64()> meterClockMs;
};

// The now-playing queue: the tracks the host's main player works through, the transport,
// the automatic move to the next track, the meters as the screens show them, and the saved
// queue and settings. Everything runs on the UI thread.
class AudioViewModel : public StateNotifier<AudioState> {
    Q_OBJECT
public:
    inline static const QString kQueueKey = QStringLiteral("now_playing_queue_json");
    inline static const QString kSettingsKey = QStringLiteral("now_playing_settings_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");

    // Called with a track id and the length the host measured for it.
    using TrackDurationCallback = std::function<void(const QString& trackId, double seconds)>;

    // Loads the saved queue and settings before it returns; sends nothing to the host.
    AudioViewModel(AudioTransportBridge& bridge, Preferences& preferences, TrackDurationCallback onTrackDuration,
                   AudioViewModelEnvironment environment = {}, QObject* parent = nullptr);
    ~AudioViewModel() override;

    // Registers the view model: made on its first read; measured lengths go to the playlist
    // library, which is created then if nothing has created it yet.
    static void provide(ProviderContainer& providers, AudioTransportBridge& bridge);

    QCoro::Task<void> playTrack(int index);
    QCoro::Task<void> togglePlayPause();
    QCoro::Task<void> nextTrack();
    QCoro::Task<void> previousTrack();
    QCoro::Task<void> seekTo(double seconds);
    QCoro::Task<void> stop();

    bool addTrack(const AudioTrack& track);
    bool playNext(const AudioTrack& track);
    void removeFromQueue(const QString& trackId);
    void clearQueue();
    void loadPlaylistTracks(const std::vector<AudioTrack>& tracks);
    void clearPlaybackError();

    // Writes pending saves at once and stops listening to the host.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    void _onEvent(const AudioEvent& event);
    void _onPosition(const PositionEvent& event);
    void _onPlaybackState(const PlaybackStateEvent& event);
    void _onRemoteCommand(const RemoteCommandEvent& event);

    std::optional<int> _resolveNextIndex(bool forward);
    void _maybeAutoAdvanceFromPosition(bool requireNearEndOnly = false);
    QCoro::Task<void> _queueAutoAdvance();
    QCoro::Task<void> _onTrackComplete();

    bool _shouldApplyVu(double left, double right);
    bool _shouldApplyMicVu(double level);
    qint64 _meterNowMs() const;

    void _persistQueue();
    void _persistSettings();
    void _flushPersist();
    void _flushSettings();
    void _load();

    AudioTransportBridge& _bridge;
    Preferences& _preferences;
    TrackDurationCallback _onTrackDuration;
    EventSubscription _sub;
    Debouncer _queueSaveTimer;
    Debouncer _settingsSaveTimer;
    AudioFilePaths::DocumentsDir _documentsDir;
    std::set<QString> _durationReported;
    bool _autoAdvancing = false;
    // False from a playTrack until the host reports the main player playing: an end of
    // clip or a position still on its way from the previous track must not advance the new one.
    bool _playingSinceLoad = false;
    std::optional<QString> _autoAdvancedTrackId;
    // Counts playTrack calls: a load answered after a newer playTrack began leaves the state alone.
    quint64 _playGeneration = 0;
    std::function<qint64()> _meterClock;
    QElapsedTimer _meterStopwatch;
    qint64 _lastVuAppliedMs = -1000;
    qint64 _lastMicVuAppliedMs = -1000;
    QRandomGenerator _random;
    bool _disposed = false;
};

}  // namespace vlm::app
