/*
 * Holds the state of two decks and a crossfader, and sends each change to the native audio host
 * through the bridge. A change is committed to state only after the host call succeeds. Deck
 * positions come from polling the host while tracks are loaded, and per-deck anchors (a position,
 * a play start time, the last polled position) estimate the position between answers. Settings are
 * read from preferences once, from the constructor, and are written back through _persistTimer,
 * but only after loading has finished and never after dispose.
 */
#include "viewmodels/dj/dj_view_model.h"

#include "util/launch_task.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vlm::app {

namespace {

bool selectsDeckA(const QString& deck)
{
    // Any deck name other than kDeckA selects deck B, for the anchors as well.
    return deck == DjViewModel::kDeckA;
}

// A JSON number as a double; anything else keeps the fallback.
double savedNumberOr(const nlohmann::ordered_json& object, const char* key, double fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return fallback;
    return found->get<double>();
}

DeckState deckSettingsFromJson(const nlohmann::ordered_json& value, const DeckState& fallback)
{
    // A missing or non-object deck entry keeps every fallback value. Only speed, pitch, volume and
    // filter are read, each clamped; for example, a saved speed of 3 loads as 2.0. Everything
    // else, bpm included, comes from fallback.
    if (!value.is_object())
        return fallback;
    DeckState deck = fallback;
    deck.speed = std::clamp(savedNumberOr(value, "speed", fallback.speed), 0.5, 2.0);
    deck.pitchSemitones = std::clamp(savedNumberOr(value, "pitchSemitones", fallback.pitchSemitones), -12.0, 12.0);
    deck.volume = std::clamp(savedNumberOr(value, "volume", fallback.volume), 0.0, 1.0);
    deck.filter = std::clamp(savedNumberOr(value, "filter", fallback.filter), 0.0, 1.0);
    return deck;
}

nlohmann::ordered_json deckSettingsJson(const DeckState& deck)
{
    nlohmann::ordered_json json;
    json["speed"] = deck.speed;
    json["pitchSemitones"] = deck.pitchSemitones;
    json["volume"] = deck.volume;
    json["filter"] = deck.filter;
    json["bpm"] = deck.bpm;
    return json;
}

// Only the host's own "no" refuses: without the native stack the call answers nothing,
// and the deck takes the track as it always did.
bool deckLoadRefused(const CallOutcome& outcome)
{
    // A null pointer means the outcome holds no bool, and that counts as accepted. Only an
    // explicit false refuses.
    const bool* loaded = outcome.value.get<bool>();
    return loaded && !*loaded;
}

}  // namespace

DjViewModel::DjViewModel(AudioTransportBridge& bridge, Preferences& preferences, DjClock clock, QObject* parent)
    : StateNotifier<DjVmState>(DjVmState{}, parent),
      _bridge(bridge),
      _preferences(preferences),
      _clock(std::move(clock)),
      _persistTimer(std::chrono::milliseconds(300))
{
    // Starts the timer that _nowMicros falls back on when no monotonic clock is injected.
    _stopwatch.start();
    _pollTimer.setInterval(kPollIntervalMs);
    connect(&_pollTimer, &QTimer::timeout, this, [this]() { launch(_poll()); });
    // Until this finishes, _loaded stays false and _schedulePersist saves nothing.
    launch(_load());
}

DjViewModel::~DjViewModel() = default;

void DjViewModel::provide(ProviderContainer& providers, AudioTransportBridge& bridge)
{
    providers.provide<DjViewModel>([&bridge](ProviderContainer& container) {
        // The bridge is captured by reference, so it must outlive every view model this factory
        // builds.
        return std::make_unique<DjViewModel>(bridge, container.read<Preferences>());
    });
}

qint64 DjViewModel::_nowMicros() const
{
    // An injected clock wins. Otherwise the timer started in the constructor is read in
    // nanoseconds and converted.
    if (_clock.monotonicMicros)
        return _clock.monotonicMicros();
    return _stopwatch.nsecsElapsed() / 1000;
}

// Ids come from the epoch clock, raised past the previous one so two cues made within one
// microsecond still differ (removeCue removes by id).
QString DjViewModel::_nextCueId()
{
    qint64 now = 0;
    if (_clock.epochMicros) {
        now = _clock.epochMicros();
    } else {
        now = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    }
    // Example: two calls that both see now = 1000 yield 1000 and then 1001. A clock that steps
    // back still gets ids above the last one.
    _lastCueId = std::max(now, _lastCueId + 1);
    return QString::number(_lastCueId);
}

DjViewModel::Anchor& DjViewModel::_anchor(const QString& deck)
{
    return selectsDeckA(deck) ? _anchorA : _anchorB;
}

const DjViewModel::Anchor& DjViewModel::_anchor(const QString& deck) const
{
    return selectsDeckA(deck) ? _anchorA : _anchorB;
}

QCoro::Task<void> DjViewModel::_load()
{
    // Without the key, the default state stays.
    if (_preferences.contains(kSettingsKey))
        _applySaved(_preferences.getString(kSettingsKey));
    // The restored or default crossfade is sent to the host before saving is enabled.
    co_await _bridge.deckCrossfade(state().crossfade);
    // Set whatever the host answered: a crossfader the host missed must not stop this run's saves.
    _loaded = true;
}

void DjViewModel::_applySaved(const QString& raw)
{
    const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(raw.toStdString(), nullptr, false);
    // activeDeck may be absent, a number or null. Any other type makes the whole value unreadable.
    // So does a parse failure, because parse is called without exceptions and returns a discarded
    // value, which is not an object.
    const bool readable = saved.is_object() &&
                          (!saved.contains("activeDeck") || saved["activeDeck"].is_number() || saved["activeDeck"].is_null());
    if (!readable) {
        // Kept aside before the next save replaces it.
        _preferences.setString(kSettingsKey + kUnreadableSuffix, raw);
        return;
    }
    DjVmState next = state();
    next.deckA = deckSettingsFromJson(saved.value("deckA", nlohmann::ordered_json()), next.deckA);
    next.deckB = deckSettingsFromJson(saved.value("deckB", nlohmann::ordered_json()), next.deckB);
    next.crossfade = std::clamp(savedNumberOr(saved, "crossfade", next.crossfade), 0.0, 1.0);
    double active = 0.0;
    if (saved.contains("activeDeck") && saved["activeDeck"].is_number())
        active = std::trunc(saved["activeDeck"].get<double>());
    // Fractions are truncated before clamping, so 0.9 gives 0 and 7 gives 1. An infinite value
    // falls back to 0.
    next.activeDeck = std::isfinite(active) ? static_cast<int>(std::clamp(active, 0.0, 1.0)) : 0;
    setState(std::move(next));
}

void DjViewModel::_schedulePersist()
{
    // Changes made before the load finishes or after dispose are not saved.
    if (!_loaded || _disposed)
        return;
    _persistTimer.call([this]() { _flushPersist(); });
}

void DjViewModel::_flushPersist()
{
    // Writes the state as it stands when the timer fires, not as it stood when the save was
    // scheduled.
    _preferences.setString(kSettingsKey, _settingsJson(state()));
}

QString DjViewModel::_settingsJson(const DjVmState& value) const
{
    nlohmann::ordered_json json;
    json["deckA"] = deckSettingsJson(value.deckA);
    json["deckB"] = deckSettingsJson(value.deckB);
    json["crossfade"] = value.crossfade;
    json["activeDeck"] = value.activeDeck;
    return QString::fromStdString(json.dump());
}

void DjViewModel::flushSaves()
{
    _persistTimer.flush();
}

void DjViewModel::dispose()
{
    // A second call does nothing.
    if (_disposed)
        return;
    _pollTimer.stop();
    // Any pending save is written now. From here on, _schedulePersist drops every later change.
    _persistTimer.flush();
    _disposed = true;
}

QCoro::Task<void> DjViewModel::loadDeck(QString deck, AudioTrack track)
{
    // The settings are captured before awaiting. These are the ones re-sent and stored with the
    // new track, so edits made during the load are replaced.
    const DeckState record = state().deck(deck);
    const CallOutcome outcome = co_await _bridge.deckLoad(deck, track.filePath);
    // A failed call leaves the state untouched.
    if (!outcome.succeeded())
        co_return;
    if (deckLoadRefused(outcome)) {
        // The host kept its old clip, so the deck keeps its track, cues and position.
        DjVmState next = state();
        next.unplayableFile = QFileInfo(track.filePath).fileName();
        setState(std::move(next));
        co_return;
    }
    // The new clip gets the deck's speed, pitch and filter; volume is not sent here. If any of
    // these calls fails, the track is not recorded.
    const bool applied = co_await _applyDeckSettingsToNative(deck, record);
    if (!applied)
        co_return;
    DeckState loaded = record;
    loaded.track = track;
    loaded.isPlaying = false;
    loaded.bpm = track.bpm;
    // A new track starts with no cues, at 0 s, and with its duration unknown until the first poll.
    loaded.cuePoints.clear();
    loaded.positionSec = 0.0;
    loaded.durationSec = 0.0;
    DjVmState next = state();
    next.deck(deck) = std::move(loaded);
    setState(std::move(next));
    // Clearing lastPolled keeps the end-of-track check from comparing against the old clip's
    // position.
    _anchor(deck).lastPolled.reset();
    _schedulePersist();
    _wakePolling();
}

QCoro::Task<bool> DjViewModel::_applyDeckSettingsToNative(const QString& deck, const DeckState& record)
{
    const CallOutcome speed = co_await _bridge.deckSetSpeed(deck, record.speed);
    if (!speed.succeeded())
        co_return false;
    const CallOutcome pitch = co_await _bridge.deckSetPitch(deck, record.pitchSemitones);
    if (!pitch.succeeded())
        co_return false;
    const CallOutcome filter = co_await _bridge.deckSetFilter(deck, record.filter);
    co_return filter.succeeded();
}

QCoro::Task<void> DjViewModel::togglePlay(QString deck)
{
    const DeckState record = state().deck(deck);
    if (!record.isPlaying) {
        const CallOutcome played = co_await _bridge.deckPlay(deck);
        if (!played.succeeded())
            co_return;
        // startedAt marks when play began, so that estimatedPosition can add the elapsed time to
        // anchor.position.
        _anchor(deck).startedAt = _nowMicros();
    } else {
        const CallOutcome paused = co_await _bridge.deckPause(deck);
        if (!paused.succeeded())
            co_return;
        Anchor& anchor = _anchor(deck);
        // The position is frozen from the estimate before startedAt is cleared; in the other order
        // the elapsed time would be lost.
        anchor.position = estimatedPosition(deck);
        anchor.startedAt.reset();
    }
    DeckState toggled = record;
    toggled.isPlaying = !record.isPlaying;
    DjVmState next = state();
    next.deck(deck) = toggled;
    setState(std::move(next));
    if (toggled.isPlaying)
        _wakePolling();
}

QCoro::Task<void> DjViewModel::seek(QString deck, double seconds)
{
    const CallOutcome outcome = co_await _bridge.deckSeek(deck, seconds);
    if (!outcome.succeeded())
        co_return;
    DjVmState next = state();
    Anchor& anchor = _anchor(deck);
    anchor.position = seconds;
    // Reads isPlaying after the await, so a toggle made meanwhile decides whether the anchor keeps
    // running.
    if (next.deck(deck).isPlaying)
        anchor.startedAt = _nowMicros();
    else
        anchor.startedAt.reset();
    // A seek moves the position on purpose, so the end-of-track check must not compare across it.
    anchor.lastPolled.reset();
    next.deck(deck).positionSec = seconds;
    setState(std::move(next));
    _wakePolling();
}

double DjViewModel::estimatedPosition(const QString& deck) const
{
    const DeckState& record = state().deck(deck);
    // A position reported by the host or set by a seek wins. The anchor estimate is used only
    // while positionSec is 0. Example: anchor 10 s, playing for 2.5 s at speed 2, gives 15 s.
    if (record.positionSec > 0.0)
        return record.positionSec;
    const Anchor& anchor = _anchor(deck);
    double position = anchor.position;
    if (record.isPlaying && anchor.startedAt) {
        // Elapsed time is cut to whole milliseconds before scaling.
        const qint64 elapsedMs = (_nowMicros() - *anchor.startedAt) / 1000;
        position += static_cast<double>(elapsedMs) / 1000.0 * record.speed;
    }
    return position;
}

QCoro::Task<void> DjViewModel::setSpeed(QString deck, double speed)
{
    const CallOutcome outcome = co_await _bridge.deckSetSpeed(deck, speed);
    if (!outcome.succeeded())
        co_return;
    DjVmState next = state();
    next.deck(deck).speed = speed;
    setState(std::move(next));
    _schedulePersist();
}

QCoro::Task<void> DjViewModel::setPitch(QString deck, double semitones)
{
    const CallOutcome outcome = co_await _bridge.deckSetPitch(deck, semitones);
    if (!outcome.succeeded())
        co_return;
    DjVmState next = state();
    next.deck(deck).pitchSemitones = semitones;
    setState(std::move(next));
    _schedulePersist();
}

QCoro::Task<void> DjViewModel::setFilter(QString deck, double value)
{
    const CallOutcome outcome = co_await _bridge.deckSetFilter(deck, value);
    if (!outcome.succeeded())
        co_return;
    DjVmState next = state();
    next.deck(deck).filter = value;
    setState(std::move(next));
    _schedulePersist();
}

QCoro::Task<void> DjViewModel::resetFilter(QString deck)
{
    // Returns the filter to the middle of the 0 to 1 range that saved settings are clamped to.
    co_await setFilter(deck, 0.5);
}

void DjViewModel::setBpm(const QString& deck, double bpm)
{
    DjVmState next = state();
    next.deck(deck).bpm = bpm;
    setState(std::move(next));
    _schedulePersist();
}

void DjViewModel::resetBpm(const QString& deck)
{
    // The tap tracker is shared by both decks, so resetting either deck's bpm clears it.
    _tapTracker.reset();
    setBpm(deck, 0.0);
}

void DjViewModel::tapTempo(const QString& deck)
{
    // A result of zero or below leaves the bpm unchanged.
    const double bpm = _tapTracker.tap(_nowMicros());
    if (bpm > 0.0)
        setBpm(deck, bpm);
    DjVmState next = state();
    // tapPulse changes on every tap, whether or not a bpm was set.
    ++next.tapPulse;
    setState(std::move(next));
}

QCoro::Task<void> DjViewModel::syncActiveDeck()
{
    const DjVmState& current = state();
    const QString active = current.activeDeck == 0 ? DjViewModel::kDeckA : DjViewModel::kDeckB;
    const QString other = current.activeDeck == 0 ? DjViewModel::kDeckB : DjViewModel::kDeckA;
    const double activeBpm = current.deck(active).bpm;
    const double otherBpm = current.deck(other).bpm;
    // Without a bpm on both decks there is no ratio to match.
    if (activeBpm <= 0.0 || otherBpm <= 0.0)
        co_return;
    // Example: active at 120 bpm and the other at 126 gives speed 1.05, while 60 against 180
    // clamps to 2.0.
    co_await setSpeed(active, std::clamp(otherBpm / activeBpm, 0.5, 2.0));
}

void DjViewModel::setActiveDeck(int index)
{
    DjVmState next = state();
    // An out-of-range index is clamped, so 5 becomes 1. It is saved but not sent to the host.
    next.activeDeck = std::clamp(index, 0, 1);
    setState(std::move(next));
    _schedulePersist();
}

QCoro::Task<void> DjViewModel::setCrossfade(double value)
{
    const CallOutcome outcome = co_await _bridge.deckCrossfade(value);
    if (!outcome.succeeded())
        co_return;
    DjVmState next = state();
    next.crossfade = value;
    setState(std::move(next));
    _schedulePersist();
}

void DjViewModel::addCueAt(const QString& deck, double seconds)
{
    DjVmState next = state();
    DeckState& record = next.deck(deck);
    // A deck with no track takes no cue.
    if (!record.track)
        return;
    const std::size_t count = record.cuePoints.size();
    // Labels number from the list's length at that moment, and colours cycle through kCuePalette
    // by the same count.
    record.cuePoints.push_back(CuePoint{_nextCueId(), QStringLiteral("CUE %1").arg(count + 1), seconds,
                                        kCuePalette[count % std::size(kCuePalette)]});
    setState(std::move(next));
}

void DjViewModel::removeCue(const QString& deck, const QString& id)
{
    DjVmState next = state();
    auto& cues = next.deck(deck).cuePoints;
    // Removes every cue with that id. An unknown id still sets an unchanged state.
    cues.erase(std::remove_if(cues.begin(), cues.end(), [&id](const CuePoint& cue) { return cue.id == id; }),
               cues.end());
    setState(std::move(next));
}

QCoro::Task<void> DjViewModel::jumpToCue(QString deck, CuePoint cue)
{
    co_await seek(deck, cue.position);
}

void DjViewModel::clearUnplayableFile()
{
    // Without a pending message, the state is left alone.
    if (!state().unplayableFile)
        return;
    DjVmState next = state();
    next.unplayableFile.reset();
    setState(std::move(next));
}

void DjViewModel::_wakePolling()
{
    if (_disposed)
        return;
    // Any wake restarts the idle count, even when the timer is already running.
    _idleTicks = 0;
    if (_pollTimer.isActive())
        return;
    _pollTimer.start();
    // The first poll runs at once instead of after one interval.
    launch(_poll());
}

QCoro::Task<void> DjViewModel::_poll()
{
    const DjVmState& current = state();
    // With no track on either deck there is nothing to ask the host, so the timer stops until the
    // next wake.
    if (!current.deckA.track && !current.deckB.track) {
        _pollTimer.stop();
        co_return;
    }
    if (current.deckA.isPlaying || current.deckB.isPlaying) {
        _idleTicks = 0;
    } else if (++_idleTicks >= kIdlePollLimit) {
        _pollTimer.stop();
        co_return;
    }
    // Deck B's track is checked before awaiting deck A, so both decks are chosen from the same
    // state.
    const bool pollB = current.deckB.track.has_value();
    if (current.deckA.track) {
        const DeckPlayback playback = co_await _bridge.deckGetState(DjViewModel::kDeckA);
        _applyPolled(DjViewModel::kDeckA, playback);
    }
    if (pollB) {
        const DeckPlayback playback = co_await _bridge.deckGetState(DjViewModel::kDeckB);
        _applyPolled(DjViewModel::kDeckB, playback);
    }
}

void DjViewModel::_applyPolled(const QString& deck, const DeckPlayback& playback)
{
    // A reply with both values at zero or below is ignored, so it cannot wipe a known position or
    // duration.
    if (playback.duration <= 0.0 && playback.position <= 0.0)
        return;
    DjVmState next = state();
    DeckState& record = next.deck(deck);
    Anchor& anchor = _anchor(deck);
    record.positionSec = playback.position;
    record.durationSec = playback.duration;
    // The host stops a deck at its end without telling; the deck is marked paused there so
    // the platter stops and the poll winds down.
    const bool atEnd = playback.duration > 0.0 && playback.duration - playback.position <= kEndToleranceSeconds;
    // The deck is paused only when it is within kEndToleranceSeconds of the end and has also not
    // moved since the previous poll, so a single poll near the end is not enough.
    if (record.isPlaying && atEnd && anchor.lastPolled && *anchor.lastPolled == playback.position) {
        record.isPlaying = false;
        anchor.position = playback.position;
        anchor.startedAt.reset();
    }
    // Stored on every accepted poll, so the next one can tell whether playback has stalled.
    anchor.lastPolled = playback.position;
    setState(std::move(next));
}

}  // namespace vlm::app
