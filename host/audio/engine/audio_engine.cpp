/*
 * The UI-thread side of the engine: loads and installs clips, starts the render device and turns
 * each control into a clamped value in an atomic that the render thread reads at its next block.
 * Clips and taps go in through the render block guard, and operations that need a block to act
 * wake the render device. Playback state and position are also reported straight to the owner's
 * callbacks.
 */
#include "audio_engine.h"

#include "audio/decoding/pcm_clip_loader.h"
#include "audio/sample_rate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace vlm {

namespace {

// Room for the longest block any backend asks for, so the render thread does not grow it.
constexpr std::uint32_t kPreparedFrames = 8192;

// A number from the channels as a float, or nothing when it is not finite; a finite value
// beyond the float range becomes the largest float so that the narrowing is defined.
std::optional<float> narrowed(double value)
{
    // An infinite or NaN value gives nothing, so storeClamped leaves its target as it was.
    if (!std::isfinite(value))
        return std::nullopt;
    // Clamping before the cast keeps the narrowing defined: 1e300 becomes FLT_MAX, which
    // storeClamped then brings down to its upper bound.
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// For example, setVolume(1.5) stores 1.0, setVolume(-3) stores 0.0 and setVolume(NaN) keeps the
// previous volume.
void storeClamped(std::atomic<float>& target, double value, float low, float high)
{
    if (const auto number = narrowed(value))
        target.store(*number < low ? low : std::min(*number, high));
}

// Frames over the engine rate: a clip twice the rate long lasts 2.0 seconds.
double durationOf(const PcmClip& clip)
{
    return static_cast<double>(clip.frames) / kEngineSampleRate;
}

}  // namespace

// The decks' flat filter value matches the 0.5 default of _deckFilterValue.
AudioEngine::AudioEngine()
    : _renderDevice(DeviceDirection::render)
    , _captureDevice(DeviceDirection::capture)
{
    for (auto& filter : _deckFilters)
        filter.set(0.5f);
    _eq.set(0.0f, 0.0f, 0.0f);
    // Growing the scratch here means the render thread allocates only for blocks over
    // kPreparedFrames.
    _growScratch(kPreparedFrames);
    // reportPadState clears and refills this list, which never holds more than kPadCount entries,
    // so it never allocates on the render thread.
    _playingPads.reserve(kPadCount);
}

// Both devices are stopped before members go away, since their callbacks hold this.
AudioEngine::~AudioEngine()
{
    _captureDevice.stop();
    _renderDevice.stop();
    _renderStarted.store(false);
}

bool AudioEngine::startRenderDevice()
{
    // Recorded even if the start fails, so addPcmTap can try again later.
    _isRenderWanted = true;
    if (_renderStarted.load())
        return true;
    // The device drives renderBlock and asks isRenderIdle after each block.
    _renderStarted.store(_renderDevice.start(
        [this](std::int16_t* samples, std::uint32_t frames) { renderBlock(samples, frames); },
        [this] { return isRenderIdle(); }));
    return _renderStarted.load();
}

bool AudioEngine::loadTrack(const std::string& path)
{
    return installTrack(loadPcmClip(path));
}

bool AudioEngine::installTrack(std::shared_ptr<const PcmClip> clip)
{
    if (!clip)
        return false;
    // Taken before the move, since the clip then belongs to the slot.
    const double duration = durationOf(*clip);
    _mainPlayer.install(std::move(clip), _blockGuard);
    _mainDuration.store(duration);
    if (onPosition)
        onPosition(0.0, duration);
    return true;
}

void AudioEngine::play()
{
    // Without a clip there is nothing to play, so no state is reported.
    if (!_mainPlayer.clip.owner())
        return;
    // The render thread consumes this once: a clip already at its end restarts from frame 0.
    _isRestartAtEndWanted.store(true);
    _mainPlayer.playing.store(true);
    _wakeRender();
    if (onPlaybackState)
        onPlaybackState(true);
}

void AudioEngine::pause()
{
    _mainPlayer.playing.store(false);
    if (onPlaybackState)
        onPlaybackState(false);
}

void AudioEngine::stop()
{
    _mainPlayer.playing.store(false);
    // A pending seek to frame 0; the render thread applies it in its next block.
    _mainPlayer.seekRequest.store(0);
    if (onPlaybackState)
        onPlaybackState(false);
    if (onPosition)
        onPosition(0.0, _mainDuration.load());
}

void AudioEngine::seek(double seconds)
{
    // The slot holds the request until a render block takes it.
    _mainPlayer.requestSeek(seconds);
    _wakeRender();
}

void AudioEngine::setVolume(double volume)
{
    storeClamped(_mainPlayer.volume, volume, 0.0f, 1.0f);
}

PlayerSlot* AudioEngine::_deckSlot(int deck)
{
    // Out-of-range decks give null, which every deck operation treats as "ignore".
    return deck >= 0 && deck < kDeckCount ? &_decks[static_cast<std::size_t>(deck)] : nullptr;
}

PlayerSlot* AudioEngine::_padSlot(int index)
{
    return index >= 0 && index < kPadCount ? &_pads[static_cast<std::size_t>(index)] : nullptr;
}

bool AudioEngine::deckLoad(int deck, const std::string& path)
{
    // Checked first, so an invalid deck skips decoding.
    return _deckSlot(deck) && installDeck(deck, loadPcmClip(path));
}

bool AudioEngine::installDeck(int deck, std::shared_ptr<const PcmClip> clip)
{
    PlayerSlot* slot = _deckSlot(deck);
    if (!slot || !clip)
        return false;
    slot->install(std::move(clip), _blockGuard);
    // Shows 0 at once; the render thread rewrites it after each block.
    _deckPositionSeconds[static_cast<std::size_t>(deck)].store(0.0);
    return true;
}

void AudioEngine::deckPlay(int deck)
{
    // A deck without a clip does not start.
    if (PlayerSlot* slot = _deckSlot(deck); slot && slot->clip.owner()) {
        slot->playing.store(true);
        _wakeRender();
    }
}

void AudioEngine::deckPause(int deck)
{
    if (PlayerSlot* slot = _deckSlot(deck))
        slot->playing.store(false);
}

void AudioEngine::deckSeek(int deck, double seconds)
{
    PlayerSlot* slot = _deckSlot(deck);
    if (!slot)
        return;
    slot->requestSeek(seconds);
    // The deck's position is read back from the render thread.
    _wakeRender();
}

void AudioEngine::deckSetSpeed(int deck, double speed)
{
    // The render thread combines this with pitch as speed × 2^(semitones/12): speed 2 with +12
    // semitones reads at 4× rate.
    if (_deckSlot(deck))
        storeClamped(_deckSpeed[static_cast<std::size_t>(deck)], speed, 0.25f, 4.0f);
}

void AudioEngine::deckSetPitch(int deck, double semitones)
{
    if (_deckSlot(deck))
        storeClamped(_deckPitch[static_cast<std::size_t>(deck)], semitones, -12.0f, 12.0f);
}

void AudioEngine::deckSetFilter(int deck, double value)
{
    if (_deckSlot(deck))
        storeClamped(_deckFilterValue[static_cast<std::size_t>(deck)], value, 0.0f, 1.0f);
}

void AudioEngine::setCrossfader(double position)
{
    storeClamped(_crossfader, position, 0.0f, 1.0f);
}

DeckState AudioEngine::deckGetState(int deck) const
{
    // An invalid deck reads as position and duration 0.
    if (deck < 0 || deck >= kDeckCount)
        return {};
    const auto index = static_cast<std::size_t>(deck);
    const auto& clip = _decks[index].clip.owner();
    return {_deckPositionSeconds[index].load(), clip ? durationOf(*clip) : 0.0};
}

bool AudioEngine::padLoad(int index, const std::string& path)
{
    return _padSlot(index) && installPad(index, loadPcmClip(path));
}

bool AudioEngine::installPad(int index, std::shared_ptr<const PcmClip> clip)
{
    PlayerSlot* slot = _padSlot(index);
    if (!slot || !clip)
        return false;
    slot->install(std::move(clip), _blockGuard);
    return true;
}

void AudioEngine::padTrigger(int index)
{
    PlayerSlot* slot = _padSlot(index);
    if (!slot || !slot->clip.owner())
        return;
    // A trigger always restarts from frame 0, even while the pad is still sounding.
    slot->seekRequest.store(0);
    slot->playing.store(true);
    _wakeRender();
}

void AudioEngine::padStop(int index)
{
    if (PlayerSlot* slot = _padSlot(index))
        slot->playing.store(false);
}

void AudioEngine::padSetVolume(int index, double volume)
{
    if (PlayerSlot* slot = _padSlot(index))
        storeClamped(slot->volume, volume, 0.0f, 1.0f);
}

void AudioEngine::padSetLooping(int index, bool looping)
{
    if (PlayerSlot* slot = _padSlot(index))
        slot->looping.store(looping);
}

// Each effect setter wakes the render device so that the new value can be applied even while the
// render is idle.
void AudioEngine::setEqBass(double value)
{
    storeClamped(_eqBass, value, -1.0f, 1.0f);
    _wakeRender();
}

void AudioEngine::setEqMid(double value)
{
    storeClamped(_eqMid, value, -1.0f, 1.0f);
    _wakeRender();
}

void AudioEngine::setEqTreble(double value)
{
    storeClamped(_eqTreble, value, -1.0f, 1.0f);
    _wakeRender();
}

void AudioEngine::setReverbMix(double value)
{
    storeClamped(_reverbMix, value, 0.0f, 1.0f);
    _wakeRender();
}

void AudioEngine::setDelayTime(double milliseconds)
{
    storeClamped(_delayTime, milliseconds, 0.0f, 1000.0f);
    _wakeRender();
}

void AudioEngine::setDelayFeedback(double value)
{
    // Capped below 1.
    storeClamped(_delayFeedback, value, 0.0f, 0.95f);
    _wakeRender();
}

void AudioEngine::setDelayMix(double value)
{
    storeClamped(_delayMix, value, 0.0f, 1.0f);
    _wakeRender();
}

void AudioEngine::setMicGain(double gain)
{
    storeClamped(_micGain, gain, 0.0f, 4.0f);
}

void AudioEngine::setMicBoost(double boost)
{
    // With the gain, the microphone can be amplified up to 4 × 8 = 32.
    storeClamped(_micBoost, boost, 1.0f, 8.0f);
}

void AudioEngine::setMicMuted(bool muted)
{
    _micMuted.store(muted);
}

void AudioEngine::setProgramSource(unsigned int source)
{
    // Sources 0 to 2 map directly; any other number, such as 7, selects the mixed program.
    _programSource.store(source <= 2 ? static_cast<ProgramSource>(source) : ProgramSource::mixed);
}

void AudioEngine::setPlaylistVolume(double volume)
{
    storeClamped(_playlistVolume, volume, 0.0f, 1.0f);
}

void AudioEngine::setSidechain(bool enabled, double amount)
{
    // Stored even when the amount is not finite and therefore kept as it was.
    _sidechainEnabled.store(enabled);
    storeClamped(_sidechainAmount, amount, 0.0f, 1.0f);
}

int AudioEngine::addPcmTap(PcmTap tap)
{
    // A render device that could not open at start-up gets another chance when someone
    // needs the program bus.
    if (_isRenderWanted && !_renderStarted.load())
        startRenderDevice();
    // Added through the block guard; the wake lets a sleeping render thread start feeding the new
    // tap.
    const int id = _taps.add(std::move(tap), _blockGuard);
    _wakeRender();
    return id;
}

void AudioEngine::removePcmTap(int id)
{
    // Goes through the block guard, which backs the header's promise that a removed tap is never
    // called again.
    _taps.remove(id, _blockGuard);
}

}  // namespace vlm
