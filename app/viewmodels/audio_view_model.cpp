/*
 * Keeps the audio queue's state and drives the transport bridge. User actions and remote commands
 * publish a new state and then call the bridge, while bridge events for the main deck update
 * position, playing state, meters and input device, and can advance to the next track. Queue and
 * settings (loop mode, shuffle, current track id) are saved through save timers and restored
 * synchronously in the constructor. A play generation counter lets a newer playTrack supersede an
 * older one still awaiting its load, and meter updates are throttled by a millisecond clock.
 */
#include "viewmodels/audio_view_model.h"

#include "viewmodels/playlist_library_view_model.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Pressing previous more than three seconds into a track rewinds it instead of changing track.
constexpr double kPreviousRewindSeconds = 3.0;
// Within these seconds of the end a stopped or paused track counts as finished; within
// kAtEndSeconds it counts as finished even while playing.
constexpr double kNearEndSeconds = 0.35;
constexpr double kAtEndSeconds = 0.05;
// A meter moving less than this is not published, and each meter publishes at most once per
// kMeterIntervalMs unless it falls to kSilence.
constexpr double kMeterStep = 0.015;
constexpr double kSilence = 0.001;
constexpr qint64 kMeterIntervalMs = 100;
// Position and playback events from any other deck are ignored.
const std::string kMainDeck = "main";

struct SavedSettings {
    TrackLoopMode loopMode = TrackLoopMode::off;
    bool isShuffle = false;
    std::optional<QString> currentTrackId;
};

// Any value of the wrong kind gives all three defaults.
SavedSettings _decodeSettings(const QString& raw)
{
    // Parsing without exceptions gives a discarded value on bad JSON, which is not an object, so
    // the defaults come back.
    const Json json = Json::parse(raw.toStdString(), nullptr, false);
    if (!json.is_object())
        return {};
    SavedSettings settings;
    const auto loopMode = json.find("loopMode");
    if (loopMode != json.end() && !loopMode->is_null()) {
        if (!loopMode->is_string())
            return {};
        // An unknown loop mode name falls back to off without discarding the other fields; a
        // missing or null field keeps its default.
        settings.loopMode =
            trackLoopModeFromName(QString::fromStdString(loopMode->get<std::string>())).value_or(TrackLoopMode::off);
    }
    const auto shuffle = json.find("isShuffle");
    if (shuffle != json.end() && !shuffle->is_null()) {
        if (!shuffle->is_boolean())
            return {};
        settings.isShuffle = shuffle->get<bool>();
    }
    const auto currentId = json.find("currentTrackId");
    if (currentId != json.end() && !currentId->is_null()) {
        if (!currentId->is_string())
            return {};
        settings.currentTrackId = QString::fromStdString(currentId->get<std::string>());
    }
    return settings;
}

}  // namespace

AudioViewModel::AudioViewModel(AudioTransportBridge& bridge, Preferences& preferences,
                               TrackDurationCallback onTrackDuration, AudioViewModelEnvironment environment, QObject* parent)
    : StateNotifier<AudioState>(AudioState{}, parent),
      _bridge(bridge),
      _preferences(preferences),
      _onTrackDuration(std::move(onTrackDuration)),
      _meterClock(std::move(environment.meterClockMs)),
      _random(QRandomGenerator::securelySeeded())
{
    // The stopwatch serves as the meter clock when the environment gives none.
    _meterStopwatch.start();
    _sub = _bridge.events().subscribe([this](const AudioEvent& event) { _onEvent(event); },
                                      // Undecodable events are of no use to the queue.
                                      [](const PayloadError&) {});
    _documentsDir = environment.documentsDirectory ? environment.documentsDirectory() : std::nullopt;
    // The store answers synchronously, so the load is over before anyone can change the
    // queue: no change can come before it and be lost or overwritten.
    _load();
}

AudioViewModel::~AudioViewModel() = default;

void AudioViewModel::provide(ProviderContainer& providers, AudioTransportBridge& bridge)
{
    providers.provide<AudioViewModel>([&bridge](ProviderContainer& container) {
        Preferences& preferences = container.read<Preferences>();
        ProviderContainer* owner = &container;
        // The library is read at call time, so it is created by the first measured length
        // when the playlist screen has not created it before.
        auto onTrackDuration = [owner](const QString& trackId, double seconds) {
            // After disposal read would throw, so the length is dropped.
            if (owner->isDisposed())
                return;
            owner->read<PlaylistLibraryViewModel>().syncTrackDuration(trackId, seconds);
        };
        return std::make_unique<AudioViewModel>(bridge, preferences, std::move(onTrackDuration));
    });
}

QCoro::Task<void> AudioViewModel::playTrack(int index)
{
    if (index < 0 || index >= static_cast<int>(state().playlist.size()))
        co_return;
    // A track started this way must be reported playing by the bridge before it can auto-advance.
    _autoAdvancedTrackId.reset();
    _playingSinceLoad = false;
    AudioState next = state();
    next.currentTrackIndex = index;
    next.positionSec = 0.0;
    next.durationSec = 0.0;
    next.playbackError.reset();
    const AudioTrack track = next.playlist[static_cast<std::size_t>(index)];
    // Published before the load starts, so the new track shows at zero while the bridge is still
    // loading it.
    setState(std::move(next));
    _persistSettings();

    // Each call takes a new generation; a call overtaken while awaiting its load, or whose model
    // is gone, returns without playing or setting an error. E.g. tracks 2 then 5 picked quickly:
    // the load for 2 ends with generation 1 against 2 and is dropped.
    const quint64 generation = ++_playGeneration;
    QPointer<AudioViewModel> self(this);
    const bool loaded = co_await _bridge.loadTrack(track.filePath, track.title, track.artist);
    if (!self || generation != _playGeneration)
        co_return;
    if (loaded) {
        co_await _bridge.play();
        co_return;
    }
    AudioState failed = state();
    failed.isPlaying = false;
    // The error holds the title of the track that failed to load.
    failed.playbackError = track.title;
    setState(std::move(failed));
}

QCoro::Task<void> AudioViewModel::togglePlayPause()
{
    const AudioState& current = state();
    // With no current track, the first press starts the queue from the top.
    if (current.currentTrackIndex < 0 && !current.playlist.empty()) {
        co_await playTrack(0);
    } else if (current.isPlaying) {
        co_await _bridge.pause();
    } else if (current.durationSec <= 0.0 && current.currentTrack()) {
        // A current track that was never loaded in this run, such as the restored one.
        co_await playTrack(current.currentTrackIndex);
    } else {
        co_await _bridge.play();
    }
}

QCoro::Task<void> AudioViewModel::nextTrack()
{
    if (state().playlist.empty())
        co_return;
    if (const auto index = _resolveNextIndex(true))
        co_await playTrack(*index);
}

QCoro::Task<void> AudioViewModel::previousTrack()
{
    if (state().playlist.empty())
        co_return;
    if (state().positionSec > kPreviousRewindSeconds && state().currentTrack()) {
        co_await seekTo(0.0);
        co_return;
    }
    if (const auto index = _resolveNextIndex(false))
        co_await playTrack(*index);
}

QCoro::Task<void> AudioViewModel::seekTo(double seconds)
{
    // The new position is published before the bridge is asked to seek.
    AudioState next = state();
    next.positionSec = seconds;
    setState(std::move(next));
    co_await _bridge.seek(seconds);
}

QCoro::Task<void> AudioViewModel::stop()
{
    co_await _bridge.stop();
}

bool AudioViewModel::addTrack(const AudioTrack& track)
{
    // Duplicates are found by file path, not by id; false means the file is already queued.
    for (const AudioTrack& queued : state().playlist) {
        if (queued.filePath == track.filePath)
            return false;
    }
    AudioState next = state();
    next.playlist.push_back(track);
    setState(std::move(next));
    _persistQueue();
    return true;
}

bool AudioViewModel::playNext(const AudioTrack& track)
{
    for (const AudioTrack& queued : state().playlist) {
        if (queued.filePath == track.filePath)
            return false;
    }
    AudioState next = state();
    // Inserts just after the current track, or at the front when none is current, clamped to the
    // queue's end; e.g. current 2 in a three-track queue inserts at 3.
    const int at = next.currentTrackIndex < 0 ? 0 : next.currentTrackIndex + 1;
    const auto position = std::min(static_cast<std::size_t>(at), next.playlist.size());
    next.playlist.insert(next.playlist.begin() + static_cast<std::ptrdiff_t>(position), track);
    setState(std::move(next));
    _persistQueue();
    return true;
}

void AudioViewModel::removeFromQueue(const QString& trackId)
{
    AudioState next = state();
    const auto found = std::find_if(next.playlist.begin(), next.playlist.end(),
                                    [&trackId](const AudioTrack& track) { return track.id == trackId; });
    if (found == next.playlist.end())
        return;
    const int removed = static_cast<int>(found - next.playlist.begin());
    next.playlist.erase(found);
    // Removing an earlier track shifts the current index down by one; removing the current track
    // leaves none current.
    if (removed < next.currentTrackIndex)
        --next.currentTrackIndex;
    else if (removed == next.currentTrackIndex)
        next.currentTrackIndex = -1;
    setState(std::move(next));
    _persistQueue();
    // Settings are saved too, because the current track id they hold may have changed.
    _persistSettings();
}

void AudioViewModel::clearQueue()
{
    AudioState next = state();
    next.playlist.clear();
    next.currentTrackIndex = -1;
    next.isPlaying = false;
    next.positionSec = 0.0;
    next.durationSec = 0.0;
    setState(std::move(next));
    _persistQueue();
    _persistSettings();
}

void AudioViewModel::loadPlaylistTracks(const std::vector<AudioTrack>& tracks)
{
    AudioState next = state();
    // The new queue starts with no track current; togglePlayPause then starts it from the top.
    next.playlist = tracks;
    next.currentTrackIndex = -1;
    next.positionSec = 0.0;
    next.durationSec = 0.0;
    setState(std::move(next));
    _persistQueue();
    _persistSettings();
}

void AudioViewModel::clearPlaybackError()
{
    if (!state().playbackError)
        return;
    AudioState next = state();
    next.playbackError.reset();
    setState(std::move(next));
}

void AudioViewModel::flushSaves()
{
    _queueSaveTimer.flush();
    _settingsSaveTimer.flush();
}

void AudioViewModel::dispose()
{
    // A second call returns at once; the bridge subscription is cancelled only after both pending
    // saves are written.
    if (_disposed)
        return;
    _disposed = true;
    _queueSaveTimer.flush();
    _settingsSaveTimer.flush();
    _sub.cancel();
}

void AudioViewModel::_onEvent(const AudioEvent& event)
{
    // Meter events pass through the throttles; the input device is published only when its label
    // or external flag changes.
    if (const auto* vu = event.as<VuLevelEvent>()) {
        if (_shouldApplyVu(vu->left, vu->right)) {
            AudioState next = state();
            next.vuLeft = vu->left;
            next.vuRight = vu->right;
            setState(std::move(next));
        }
    } else if (const auto* mic = event.as<MicVuEvent>()) {
        if (_shouldApplyMicVu(mic->level)) {
            AudioState next = state();
            next.micVu = mic->level;
            setState(std::move(next));
        }
    } else if (const auto* device = event.as<InputDeviceEvent>()) {
        const QString label = QString::fromStdString(device->label);
        if (label != state().inputDeviceLabel || device->external != state().isExternalInput) {
            AudioState next = state();
            next.inputDeviceLabel = label;
            next.isExternalInput = device->external;
            setState(std::move(next));
        }
    } else if (const auto* position = event.as<PositionEvent>()) {
        _onPosition(*position);
    } else if (const auto* playback = event.as<PlaybackStateEvent>()) {
        _onPlaybackState(*playback);
    } else if (const auto* command = event.as<RemoteCommandEvent>()) {
        _onRemoteCommand(*command);
    } else if (event.as<TrackCompleteEvent>()) {
        // Completion and reaching the end by position both go through _queueAutoAdvance, which
        // keeps them from advancing twice.
        _queueAutoAdvance();
    }
}

void AudioViewModel::_onPosition(const PositionEvent& event)
{
    if (event.deck != kMainDeck)
        return;
    // Noted first: the advance below may already make the next track current.
    std::optional<AudioTrack> noted;
    if (const AudioTrack* current = state().currentTrack())
        noted = *current;
    AudioState next = state();
    next.positionSec = event.position;
    next.durationSec = event.duration;
    setState(std::move(next));
    // Checked after publishing, because the check reads durationSec and positionSec from the
    // state.
    _maybeAutoAdvanceFromPosition();
    // Each track id reports its measured length once per model, on the first position with a
    // positive duration.
    if (event.duration > 0.0 && noted && !_durationReported.contains(noted->id)) {
        _durationReported.insert(noted->id);
        if (_onTrackDuration)
            _onTrackDuration(noted->id, event.duration);
    }
}

void AudioViewModel::_onPlaybackState(const PlaybackStateEvent& event)
{
    if (event.deck != kMainDeck)
        return;
    const bool wasPlaying = state().isPlaying;
    // Stays true once the bridge reports playing after a playTrack, which allows auto-advance.
    _playingSinceLoad = _playingSinceLoad || event.isPlaying;
    AudioState next = state();
    next.isPlaying = event.isPlaying;
    setState(std::move(next));
    // Stopping while near the end counts as finishing; far from the end it only clears the advance
    // marker.
    if (wasPlaying && !event.isPlaying)
        _maybeAutoAdvanceFromPosition(true);
}

void AudioViewModel::_onRemoteCommand(const RemoteCommandEvent& event)
{
    if (event.command == "next")
        nextTrack();
    else if (event.command == "previous")
        previousTrack();
    else if (event.command == "togglePlayPause")
        togglePlayPause();
}

std::optional<int> AudioViewModel::_resolveNextIndex(bool forward)
{
    const int count = static_cast<int>(state().playlist.size());
    const int current = state().currentTrackIndex;
    if (count == 0)
        return std::nullopt;
    // Shuffle draws any index except the current one, ignoring direction and loop mode; with one
    // track it gives 0, and with none current (-1) any index may come first.
    if (state().isShuffle) {
        if (count == 1)
            return 0;
        int drawn = current;
        while (drawn == current)
            drawn = static_cast<int>(_random.bounded(count));
        return drawn;
    }
    // Without playlist loop, stepping past either end gives none; with it, forward from the last
    // gives 0 and back from the first gives the last. With no current track, forward gives 0.
    const bool wraps = state().loopMode == TrackLoopMode::playlist;
    const int index = forward ? current + 1 : current - 1;
    if (index >= count)
        return wraps ? std::optional<int>(0) : std::nullopt;
    if (index < 0)
        return wraps ? std::optional<int>(count - 1) : std::nullopt;
    return index;
}

void AudioViewModel::_maybeAutoAdvanceFromPosition(bool requireNearEndOnly)
{
    if (state().durationSec <= 0.0 || !state().currentTrack())
        return;
    const double remaining = state().durationSec - state().positionSec;
    if (remaining > kNearEndSeconds) {
        // Far from the end again: this track may advance once more.
        _autoAdvancedTrackId.reset();
        return;
    }
    // E.g. duration 200 and position 199.8 leave 0.2: advance only if not playing; at 199.97 it
    // advances even while playing.
    if (remaining <= kAtEndSeconds || !state().isPlaying || requireNearEndOnly)
        _queueAutoAdvance();
}

QCoro::Task<void> AudioViewModel::_queueAutoAdvance()
{
    const AudioTrack* current = state().currentTrack();
    // Returns when there is no current track, an advance is already running, no play was reported
    // since the load, or this track has already advanced, so repeated end-of-track events advance
    // only once.
    if (!current || _autoAdvancing || !_playingSinceLoad || _autoAdvancedTrackId == current->id)
        co_return;
    _autoAdvancedTrackId = current->id;
    _autoAdvancing = true;
    QPointer<AudioViewModel> self(this);
    co_await _onTrackComplete();
    if (self)
        _autoAdvancing = false;
}

QCoro::Task<void> AudioViewModel::_onTrackComplete()
{
    if (state().playlist.empty())
        co_return;
    // Single loop replays the current track; with none current, nothing happens.
    if (state().loopMode == TrackLoopMode::single) {
        if (state().currentTrack())
            co_await playTrack(state().currentTrackIndex);
        co_return;
    }
    const auto index = _resolveNextIndex(true);
    if (!index) {
        // The end of the queue: the last track stays current, rewound.
        AudioState next = state();
        next.positionSec = 0.0;
        setState(std::move(next));
        co_return;
    }
    co_await playTrack(*index);
}

bool AudioViewModel::_shouldApplyVu(double left, double right)
{
    const AudioState& current = state();
    // Comparisons with NaN are false, so such a value neither moves nor silences.
    const bool moved = std::abs(left - current.vuLeft) >= kMeterStep || std::abs(right - current.vuRight) >= kMeterStep;
    // Falling to silence from a non-silent level is published without waiting for the interval.
    const bool toSilence =
        left <= kSilence && right <= kSilence && (current.vuLeft > kSilence || current.vuRight > kSilence);
    const qint64 now = _meterNowMs();
    // E.g. a move of 0.02 at 50 ms after the last publication is skipped; the same move at 120 ms
    // is published and starts a new interval.
    if (toSilence || (moved && now - _lastVuAppliedMs >= kMeterIntervalMs)) {
        _lastVuAppliedMs = now;
        return true;
    }
    return false;
}

bool AudioViewModel::_shouldApplyMicVu(double level)
{
    const double current = state().micVu;
    const bool moved = std::abs(level - current) >= kMeterStep;
    const bool toSilence = level <= kSilence && current > kSilence;
    const qint64 now = _meterNowMs();
    if (toSilence || (moved && now - _lastMicVuAppliedMs >= kMeterIntervalMs)) {
        _lastMicVuAppliedMs = now;
        return true;
    }
    return false;
}

qint64 AudioViewModel::_meterNowMs() const
{
    return _meterClock ? _meterClock() : _meterStopwatch.elapsed();
}

void AudioViewModel::_persistQueue()
{
    // _flushPersist reads state() when it runs, so it writes the latest queue, not the one at this
    // call.
    _queueSaveTimer.call([this]() { _flushPersist(); });
}

void AudioViewModel::_persistSettings()
{
    _settingsSaveTimer.call([this]() { _flushSettings(); });
}

void AudioViewModel::_flushPersist()
{
    Json queue = Json::array();
    for (const AudioTrack& track : state().playlist)
        queue.push_back(AudioFilePaths::persistedTrackJson(track, _documentsDir));
    _preferences.setString(kQueueKey, QString::fromStdString(queue.dump()));
}

void AudioViewModel::_flushSettings()
{
    Json settings = Json::object();
    settings["loopMode"] = trackLoopModeName(state().loopMode).toStdString();
    settings["isShuffle"] = state().isShuffle;
    const AudioTrack* current = state().currentTrack();
    // With no current track the id is saved as null, which _decodeSettings reads back as none.
    settings["currentTrackId"] = current ? Json(current->id.toStdString()) : Json(nullptr);
    _preferences.setString(kSettingsKey, QString::fromStdString(settings.dump()));
}

void AudioViewModel::_load()
{
    // A missing key and unreadable settings both give loop off, no shuffle and no current track.
    const SavedSettings settings =
        _preferences.contains(kSettingsKey) ? _decodeSettings(_preferences.getString(kSettingsKey)) : SavedSettings{};
    AudioState next = state();
    next.loopMode = settings.loopMode;
    next.isShuffle = settings.isShuffle;
    // With no saved queue the settings still apply, and the queue stays empty.
    if (!_preferences.contains(kQueueKey)) {
        setState(std::move(next));
        return;
    }

    const QString raw = _preferences.getString(kQueueKey);
    const Json parsed = Json::parse(raw.toStdString(), nullptr, false);
    if (!parsed.is_array()) {
        // Kept aside before the next save replaces it.
        _preferences.setString(kQueueKey + kUnreadableSuffix, raw);
        setState(std::move(next));
        return;
    }
    std::vector<AudioTrack> queue;
    bool anyUnreadable = false;
    for (const Json& element : parsed) {
        auto track = AudioTrack::fromJson(element);
        // An unreadable element is dropped and the rest are kept; the raw text is then kept aside
        // once.
        if (!track.value) {
            anyUnreadable = true;
            continue;
        }
        queue.push_back(std::move(*track.value));
    }
    DurableCopyIndex index(_documentsDir.value_or(QString()));
    // Saved paths are resolved against the documents directory and its durable copies; the result
    // tells whether any path was rewritten.
    const bool pathsChanged = AudioFilePaths::resolvePersistedPaths(queue, _documentsDir, index);
    if (anyUnreadable)
        _preferences.setString(kQueueKey + kUnreadableSuffix, raw);

    // The saved current track is matched by id; an id missing from the queue leaves none current.
    next.currentTrackIndex = -1;
    if (settings.currentTrackId) {
        for (std::size_t i = 0; i < queue.size(); ++i) {
            if (queue[i].id == *settings.currentTrackId) {
                next.currentTrackIndex = static_cast<int>(i);
                break;
            }
        }
    }
    next.playlist = std::move(queue);
    setState(std::move(next));
    // Rewritten paths are saved straight away rather than through the save timers.
    if (pathsChanged) {
        _flushPersist();
        _flushSettings();
    }
}

}  // namespace vlm::app
