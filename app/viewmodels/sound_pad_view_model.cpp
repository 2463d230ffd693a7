/*
 * Keeps the pads' state in step with the host and the preference store. Construction subscribes to
 * host events and reads the saved pad list into the state synchronously. It then launches _load,
 * which sends each loaded pad to the host and installs the home presets when the first six pads
 * are empty; the shared completion gate opens when that ends, and trigger waits on it. After every
 * await, each command checks a QPointer and the disposed flag before touching the object. Most
 * commands change state only after the host reports success, while assignFile shows the new file
 * first and puts the old one back on failure.
 */
#include "viewmodels/sound_pad_view_model.h"

#include "platform/packaged_assets.h"
#include "util/audio_file_paths.h"
#include "util/launch_task.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>
#include <nlohmann/json.hpp>
#include <qcoro/qcorofuture.h>

#include <chrono>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Appended to the directory the environment returns, so it begins with a slash.
const QString kPadFolder = QStringLiteral("/SoundPads");
// The home pads are the first six positions, so the pad list must hold at least six entries for
// firstSixEmpty to read.
constexpr int kHomePadCount = 6;

// True when none of pads 0 to 5 holds a sound; _load uses it to decide whether to install the home
// presets.
bool firstSixEmpty(const std::vector<SoundPad>& pads)
{
    for (int index = 0; index < kHomePadCount; ++index) {
        if (pads[static_cast<std::size_t>(index)].isLoaded())
            return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a short write or
// a failed commit leaves no partial file at the target and returns false.
bool writeOnce(const QString& target, const QByteArray& bytes)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size() && file.commit();
}

// A copy already there is used as it is, even when the user replaced its sound.
bool copyOnce(const std::function<std::optional<QByteArray>(const QString&)>& readAsset, const QString& assetKey,
              const QString& folder, const QString& target)
{
    // The folder is made even when the target then turns out to exist; mkpath also returns true
    // for a folder that is already there.
    if (!QDir().mkpath(folder))
        return false;
    if (QFileInfo::exists(target))
        return true;
    // An asset that cannot be read (nullopt) counts as a failed copy.
    const std::optional<QByteArray> bytes = readAsset(assetKey);
    return bytes && writeOnce(target, *bytes);
}

}  // namespace

// Any of these functions can be replaced by passing a different environment to the constructor.
SoundPadEnvironment SoundPadEnvironment::standard()
{
    SoundPadEnvironment environment;
    environment.documentsDirectory = &AudioFilePaths::documentsDirectory;
    environment.readAsset = &PackagedAssets::read;
    environment.assetKeys = &PackagedAssets::keys;
    // Only differences between readings are meaningful, because steady_clock's epoch is
    // unspecified; the re-trigger guard subtracts two readings.
    environment.monotonicMicros = []() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<qint64>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    };
    return environment;
}

SoundPadViewModel::SoundPadViewModel(AudioTransportBridge& bridge, Preferences& preferences,
                                     SoundPadEnvironment environment, QObject* parent)
    : StateNotifier<SoundPadVmState>(SoundPadVmState{}, parent),
      _bridge(bridge),
      _preferences(preferences),
      _environment(std::move(environment)),
      _loaded(std::make_shared<CompletionGate>())
{
    // The handler captures this; dispose cancels the subscription.
    _eventSubscription = _bridge.events().subscribe([this](const AudioEvent& event) { _onAudioEvent(event); });
    SoundPadVmState first = state();
    // The saved pads are in the state before the constructor returns, and _load then sends them
    // from the state.
    first.pads = _readSavedPads();
    setState(std::move(first));
    // The coroutine runs without being waited for. The gate is passed as its own shared_ptr, so it
    // lives in the coroutine frame and can still be completed if this object is destroyed
    // mid-load.
    launch(_load(_loaded));
}

SoundPadViewModel::~SoundPadViewModel() = default;

void SoundPadViewModel::provide(ProviderContainer& providers, AudioTransportBridge& bridge)
{
    // The view model is created on its first read, with preferences taken from the container. The
    // bridge is captured by reference and must outlive the container's view models.
    providers.provide<SoundPadViewModel>([&bridge](ProviderContainer& container) {
        return std::make_unique<SoundPadViewModel>(bridge, container.read<Preferences>());
    });
}

std::vector<SoundPad> SoundPadViewModel::_readSavedPads()
{
    std::vector<SoundPad> pads = SoundPad::createDefault16();
    // With no saved value, the defaults are returned and nothing is copied aside.
    if (!_preferences.contains(kPadsKey))
        return pads;
    const QString raw = _preferences.getString(kPadsKey);
    // The parse runs with exceptions off, so a malformed string yields a discarded value. That
    // value is not an array, so the whole store counts as dropped.
    const Json parsed = Json::parse(raw.toStdString(), nullptr, false);
    bool dropped = !parsed.is_array();
    if (parsed.is_array()) {
        std::set<int> placed;
        for (const Json& element : parsed) {
            Decoded<SoundPad> pad = SoundPad::fromJson(element);
            // An element that fails to decode, or has a negative index, is skipped and marks the
            // stored value as partly unreadable.
            if (!pad.value || pad.value->index < 0) {
                dropped = true;
                continue;
            }
            // A later pad with the same index replaces the earlier one, which is lost.
            dropped = !placed.insert(pad.value->index).second || dropped;
            pads[static_cast<std::size_t>(pad.value->index)] = std::move(*pad.value);
        }
    }
    // Kept aside before any save replaces it: the readable pads are all the list keeps.
    if (dropped)
        _preferences.setString(kPadsKey + kUnreadableSuffix, raw);
    return pads;
}

// Each saved pad is sent on its own: a call that fails leaves that pad as the host had it
// and the others still go, and nothing here replaces or rewrites the saved pads.
QCoro::Task<void> SoundPadViewModel::_load(std::shared_ptr<CompletionGate> loaded)
{
    QPointer<SoundPadViewModel> self(this);
    AudioTransportBridge& bridge = _bridge;
    // Copied, so changes made to the state during the awaits do not alter the list being sent.
    const std::vector<SoundPad> pads = state().pads;
    for (const SoundPad& pad : pads) {
        if (!pad.isLoaded())
            continue;
        const CallOutcome load = co_await bridge.padLoad(pad.index, *pad.filePath);
        if (!self || self->_disposed)
            break;
        // A pad the host could not load stays in the state but is recorded, so trigger refuses it;
        // its volume and looping are still sent.
        if (!padHoldsSound(load))
            _padsWithoutSound.insert(pad.index);
        // These outcomes are not checked: a failure leaves that host setting as it was and the
        // loop goes on.
        co_await bridge.padSetVolume(pad.index, pad.volume);
        co_await bridge.padSetLooping(pad.index, pad.isLooping);
        if (!self || self->_disposed)
            break;
    }
    // Home presets go in only when pads 0 to 5 are all empty after the saved pads were read, and
    // only while the object is alive and not disposed.
    if (self && !self->_disposed && firstSixEmpty(state().pads))
        co_await loadDefaultHomePads();
    // Reached after a break as well, so waiters in trigger and waitUntilLoaded are released even
    // when the object is gone.
    loaded->complete();
}

QCoro::Task<void> SoundPadViewModel::waitUntilLoaded()
{
    // The shared pointer is copied so the gate stays alive across the await even if this object is
    // destroyed.
    auto loaded = _loaded;
    co_await loaded->wait();
}

QCoro::Task<void> SoundPadViewModel::loadDefaultHomePads()
{
    QPointer<SoundPadViewModel> self(this);
    // Preset i goes to pad index i, one after another: each copy and load finishes before the next
    // starts, and disposal stops the rest.
    const auto& presets = SoundPreset::homePresets();
    for (int index = 0; index < static_cast<int>(presets.size()); ++index) {
        if (!self || self->_disposed)
            co_return;
        co_await loadPreset(index, presets[static_cast<std::size_t>(index)]);
    }
}

QCoro::Task<bool> SoundPadViewModel::loadPreset(int index, SoundPreset preset)
{
    // Without a documents directory there is nowhere to copy to, so the call fails before the pad
    // changes.
    const std::optional<QString> documents = _environment.documentsDirectory();
    if (!documents || documents->isEmpty())
        co_return false;
    const QString folder = *documents + kPadFolder;
    const QString target = folder + QLatin1Char('/') + preset.fileName();
    QPointer<SoundPadViewModel> self(this);
    // Reading the packaged sound and writing it out take a while on a slow disk: not here.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> copied = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, readAsset = _environment.readAsset, assetKey = preset.assetPath, folder, target]() {
            promise->addResult(copyOnce(readAsset, assetKey, folder, target));
            promise->finish();
        });
    const bool isCopied = co_await copied;
    // If the object was destroyed or disposed during the copy, the written file stays but is not
    // assigned.
    if (!isCopied || !self || self->_disposed)
        co_return false;
    co_return co_await assignFile(index, target, preset.name);
}

QCoro::Task<bool> SoundPadViewModel::assignFile(int index, QString path, QString label)
{
    const SoundPad* current = state().pad(index);
    // An index with no pad, or a disposed object, returns false before anything changes.
    if (!current || _disposed)
        co_return false;
    QPointer<SoundPadViewModel> self(this);
    const SoundPad previous = *current;
    SoundPad next = previous;
    next.filePath = path;
    next.label = label;
    // The new file is shown before the host answers; previous is what a failure restores.
    _replacePad(next);
    const CallOutcome outcome = co_await _bridge.padLoad(index, path);
    if (!self || self->_disposed)
        co_return false;
    const SoundPad* now = state().pad(index);
    // Another change may have replaced this pad during the await. The rollback applies only while
    // file and label still match ours, and it restores only those two fields, so volume or looping
    // set meanwhile survive.
    const bool stillOurs = now && now->filePath == next.filePath && now->label == next.label;
    if (!padHoldsSound(outcome)) {
        // The host kept the old sound, so the pad shows the old file again.
        if (stillOurs) {
            SoundPad restored = *now;
            restored.filePath = previous.filePath;
            restored.label = previous.label;
            _replacePad(restored);
        }
        co_return false;
    }
    // A successful load clears a start-up failure, so the pad can be played again. Only successful
    // loads are saved.
    _padsWithoutSound.erase(index);
    _schedulePersist();
    co_return true;
}

QCoro::Task<void> SoundPadViewModel::trigger(int index)
{
    QPointer<SoundPadViewModel> self(this);
    auto loaded = _loaded;
    // Triggers wait for the initial load, so a pad is not played before its saved file reaches the
    // host.
    co_await loaded->wait();
    if (!self || self->_disposed)
        co_return;
    const SoundPad* pad = state().pad(index);
    // Refused when the pad is empty, its file is no longer on disk, or the host failed to load it
    // at start.
    if (!pad || !pad->isLoaded() || !QFileInfo::exists(*pad->filePath) || _padsWithoutSound.count(index))
        co_return;
    const qint64 now = _environment.monotonicMicros();
    if (_triggersInFlight.count(index))
        co_return;
    const auto last = _lastTriggerAt.find(index);
    // Within kTriggerGuardMicros of the previous send nothing goes out. For example, with the last
    // send at 1000000, a call at 1100000 (100000 apart) is refused and one at 1130000 passes.
    if (last != _lastTriggerAt.end() && now - last->second < kTriggerGuardMicros)
        co_return;
    _triggersInFlight.insert(index);
    // Recorded before the await, so spacing counts from the send, whether or not the host
    // succeeds.
    _lastTriggerAt[index] = now;
    const CallOutcome outcome = co_await _bridge.padTrigger(index);
    if (!self || self->_disposed)
        co_return;
    // Cleared only while the object is alive and not disposed; dispose already empties both
    // guards.
    _triggersInFlight.erase(index);
    if (!outcome.succeeded())
        co_return;
    SoundPadVmState next = state();
    // Marked playing at once; later PadStateEvents replace the whole playing set.
    next.playingIndices.insert(index);
    setState(std::move(next));
}

QCoro::Task<void> SoundPadViewModel::stop(int index)
{
    QPointer<SoundPadViewModel> self(this);
    const CallOutcome outcome = co_await _bridge.padStop(index);
    if (!self || self->_disposed || !outcome.succeeded())
        co_return;
    SoundPadVmState next = state();
    next.playingIndices.erase(index);
    setState(std::move(next));
}

QCoro::Task<void> SoundPadViewModel::stopAll()
{
    const std::set<int> playing = state().playingIndices;
    if (playing.empty())
        co_return;
    QPointer<SoundPadViewModel> self(this);
    AudioTransportBridge& bridge = _bridge;
    for (const int index : playing) {
        const CallOutcome outcome = co_await bridge.padStop(index);
        // The first failure stops the loop and leaves the playing set as it was, including pads
        // already stopped. The set is cleared only when every stop succeeded.
        if (!self || self->_disposed || !outcome.succeeded())
            co_return;
    }
    SoundPadVmState next = state();
    next.playingIndices.clear();
    setState(std::move(next));
}

QCoro::Task<void> SoundPadViewModel::setVolume(int index, double volume)
{
    QPointer<SoundPadViewModel> self(this);
    // The stored volume changes, and is saved, only after the host accepts it; setLooping follows
    // the same order.
    const CallOutcome outcome = co_await _bridge.padSetVolume(index, volume);
    if (!self || self->_disposed || !outcome.succeeded())
        co_return;
    const SoundPad* pad = state().pad(index);
    if (!pad)
        co_return;
    SoundPad next = *pad;
    next.volume = volume;
    _replacePad(next);
    _schedulePersist();
}

QCoro::Task<void> SoundPadViewModel::setLooping(int index, bool looping)
{
    QPointer<SoundPadViewModel> self(this);
    const CallOutcome outcome = co_await _bridge.padSetLooping(index, looping);
    if (!self || self->_disposed || !outcome.succeeded())
        co_return;
    const SoundPad* pad = state().pad(index);
    if (!pad)
        co_return;
    SoundPad next = *pad;
    next.isLooping = looping;
    _replacePad(next);
    _schedulePersist();
}

std::vector<SoundPreset> SoundPadViewModel::listAvailablePresets() const
{
    // Built from the environment's asset keys on each call; nothing is cached.
    return SoundPreset::fromAssetKeys(_environment.assetKeys());
}

void SoundPadViewModel::_onAudioEvent(const AudioEvent& event)
{
    const auto* pads = event.as<PadStateEvent>();
    // Only pad-state events are used; other events, and any event after dispose, are ignored.
    if (!pads || _disposed)
        return;
    SoundPadVmState next = state();
    // The host's list replaces the playing set entirely, and indices outside 0 to SoundPad::kCount
    // - 1 are dropped.
    next.playingIndices.clear();
    for (const std::int64_t index : pads->playing) {
        if (index >= 0 && index < SoundPad::kCount)
            next.playingIndices.insert(static_cast<int>(index));
    }
    setState(std::move(next));
}

void SoundPadViewModel::_replacePad(const SoundPad& pad)
{
    SoundPadVmState next = state();
    // The pad is written at its own index, which must lie within the pad list.
    next.pads[static_cast<std::size_t>(pad.index)] = pad;
    setState(std::move(next));
}

void SoundPadViewModel::_schedulePersist()
{
    // Debounced: _write runs later and serialises the state as it is then, so several changes
    // close together can share one write.
    _persistTimer.call([this]() { _write(); });
}

void SoundPadViewModel::_write()
{
    // Every pad in the state is written, empty ones included.
    Json list = Json::array();
    for (const SoundPad& pad : state().pads)
        list.push_back(pad.toJson());
    _preferences.setString(kPadsKey, QString::fromStdString(list.dump()));
}

void SoundPadViewModel::flushSaves()
{
    _persistTimer.flush();
}

void SoundPadViewModel::dispose()
{
    // A second call does nothing.
    if (_disposed)
        return;
    _disposed = true;
    // Any pending save is written before the subscription is cancelled, so the last change reaches
    // the store.
    _persistTimer.flush();
    _triggersInFlight.clear();
    _lastTriggerAt.clear();
    _eventSubscription.cancel();
}

}  // namespace vlm::app
