#pragma once

#include "audio/decoding/pcm_clip.h"
#include "audio/devices/audio_device.h"
#include "audio/devices/null_microphone.h"
#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/soft_clip_samples.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"
#include "audio/engine/pcm_tap_list.h"
#include "audio/engine/player_slot.h"
#include "audio/engine/program_audio.h"
#include "audio/engine/program_bus.h"
#include "audio/engine/render_block_guard.h"
#include "audio/engine/render_shared.h"
#include "audio/sample_ring.h"
#include "audio/sample_rate.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vlm {

struct DeckState {
    double position = 0.0;
    double duration = 0.0;
};

// The studio's sound: main player with effects, two decks, sixteen pads and the microphone,
// mixed on the render device's thread into the device output (never with the microphone)
// and the program bus for the taps. Operations run on the UI thread; the render and capture
// threads take no lock, except the callbacks' own work.
class AudioEngine final : public ProgramAudio {
public:
    // 16-bit samples to floats in [-1, 1).
    static constexpr float kSampleScale = 1.0f / 32768.0f;
    static constexpr int kDeckCount = 2;
    static constexpr int kPadCount = 16;

    AudioEngine();
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Set once by the owner before the render device starts; each may stay empty.
    std::function<void(double left, double right)> onVu;
    std::function<void(double level)> onMicVu;
    std::function<void(double position, double duration)> onPosition;
    std::function<void(bool isPlaying)> onPlaybackState;
    std::function<void(const std::vector<int>& playingPads)> onPadState;
    std::function<void()> onTrackComplete;
    std::function<void(const std::string& label, bool external)> onInputDevice;

    bool startRenderDevice();

    // Real-time callbacks of the render (frames x 2 samples out) and capture (frames in) devices.
    void renderBlock(std::int16_t* samples, std::uint32_t frames);
    void processMicBlock(const std::int16_t* samples, std::uint32_t frames);
    void reportPadState();
    // Render thread, after a block: true once nothing has sounded for 200 ms and nothing can
    // until an operation changes that (no source playing, microphone and taps off, the effects'
    // tails died out). When it first answers true it leaves the effects at exact zeros and
    // reports the level meters at zero.
    bool isRenderIdle();

    // The loads decode on the calling thread and then install the clip. The install
    // operations take a clip decoded elsewhere; an empty clip installs nothing and gives false.
    // Main player. Every number that is not finite is ignored: the value stays as it was.
    bool loadTrack(const std::string& path);
    bool installTrack(std::shared_ptr<const PcmClip> clip);
    void play();
    void pause();
    void stop();
    void seek(double seconds);
    void setVolume(double volume);

    // Decks: 0 is deck A, 1 deck B; other indices are ignored.
    bool deckLoad(int deck, const std::string& path);
    bool installDeck(int deck, std::shared_ptr<const PcmClip> clip);
    void deckPlay(int deck);
    void deckPause(int deck);
    void deckSeek(int deck, double seconds);
    void deckSetSpeed(int deck, double speed);
    void deckSetPitch(int deck, double semitones);
    void deckSetFilter(int deck, double value);
    void setCrossfader(double position);
    DeckState deckGetState(int deck) const;

    // Pads 0..15; other indices are ignored.
    bool padLoad(int index, const std::string& path);
    bool installPad(int index, std::shared_ptr<const PcmClip> clip);
    void padTrigger(int index);
    void padStop(int index);
    void padSetVolume(int index, double volume);
    void padSetLooping(int index, bool looping);

    void setEqBass(double value) override;
    void setEqMid(double value) override;
    void setEqTreble(double value) override;
    void setReverbMix(double value) override;
    void setDelayTime(double milliseconds) override;
    void setDelayFeedback(double value) override;
    void setDelayMix(double value) override;

    // Counted: the microphone runs while at least one user holds it (the capture device, or
    // the null microphone on the render thread while the output is the null device).
    bool micEnable(bool enabled) override;
    void setMicGain(double gain) override;
    void setMicBoost(double boost) override;
    void setMicMuted(bool muted) override;
    void setProgramSource(unsigned int source) override;
    void setPlaylistVolume(double volume) override;
    void setSidechain(bool enabled, double amount) override;

    // Once removePcmTap returns, the removed tap is never called again.
    int addPcmTap(PcmTap tap) override;
    void removePcmTap(int id) override;

    int micUsers() const { return _micUsers; }
    bool isRenderDeviceOpen() const { return _renderStarted.load(); }
    AudioBackend renderBackend() const { return _renderDevice.backend(); }

private:
    void _renderMainPlayer(std::uint32_t frames);
    void _renderDeck(int deck, float gain, std::uint32_t frames);
    void _renderPad(PlayerSlot& pad, std::uint32_t frames);
    void _takeMicrophoneBlock(std::uint32_t frames);
    bool _startMicrophone();
    void _stopMicrophone();
    float _shapeMicrophone(const std::int16_t* samples, std::uint32_t frames, float gain, float* shaped);
    void _writeDeviceOutput(std::int16_t* samples, std::uint32_t frames);
    void _renderProgramBus(const TapList& taps, const std::int16_t* deviceOutput, std::uint32_t frames);
    void _reportLevelAndPosition(std::uint32_t frames);
    void _trackQuiet(const std::int16_t* output, std::uint32_t frames);
    bool _isQuiet(const std::int16_t* output, std::uint32_t frames) const;
    bool _canMicrophoneSound() const;
    void _wakeRender() { _renderDevice.wake(); }
    void _applyEffectParameters();
    void _growScratch(std::uint32_t frames);
    void _prefetchBlock(std::uint32_t frames);
    float _deckRate(std::size_t index) const;
    PlayerSlot* _deckSlot(int deck);
    PlayerSlot* _padSlot(int index);

    // Main player.
    PlayerSlot _mainPlayer;
    // Set by play: a clip found at its end starts again from its first frame, so a play
    // never leaves the player "playing" silence.
    std::atomic<bool> _isRestartAtEndWanted{false};
    std::atomic<double> _mainDuration{0.0};
    bool _endReported = false;

    std::array<PlayerSlot, kDeckCount> _decks;
    std::array<PlayerSlot, kPadCount> _pads;

    std::array<std::atomic<float>, kDeckCount> _deckSpeed{1.0f, 1.0f};
    std::array<std::atomic<float>, kDeckCount> _deckPitch{0.0f, 0.0f};
    std::array<std::atomic<float>, kDeckCount> _deckFilterValue{0.5f, 0.5f};
    std::atomic<float> _crossfader{0.5f};
    std::array<std::atomic<double>, kDeckCount> _deckPositionSeconds{0.0, 0.0};
    std::array<DeckFilter, kDeckCount> _deckFilters;
    std::array<float, kDeckCount> _appliedDeckFilter{-2.0f, -2.0f};

    std::atomic<float> _eqBass{0.0f};
    std::atomic<float> _eqMid{0.0f};
    std::atomic<float> _eqTreble{0.0f};
    std::atomic<float> _reverbMix{0.0f};
    std::atomic<float> _delayTime{0.0f};
    std::atomic<float> _delayFeedback{0.0f};
    std::atomic<float> _delayMix{0.0f};
    std::array<float, 3> _appliedEq{99.0f, 99.0f, 99.0f};
    std::array<float, 3> _appliedDelay{-1.0f, -1.0f, -1.0f};
    ThreeBandEq _eq;
    Reverb _reverb;
    StereoDelay _delay;
    SoftClipSamples _softClipSamples;

    // Microphone.
    std::atomic<bool> _micActive{false};
    std::atomic<bool> _micMuted{false};
    std::atomic<float> _micGain{1.0f};
    std::atomic<float> _micBoost{1.0f};
    MicrophoneFilter _microphoneFilter;
    // One second of processed samples from the capture thread to the render thread; a full ring
    // leaves out the newest.
    SampleRing<float> _micRing{kEngineSampleRate};
    // Render thread: reading from the ring, as opposed to waiting for it to refill.
    bool _isMicrophonePrimed = false;
    // With the output on the null device (or no device, when the owner renders the blocks) the
    // null microphone is read in each render block instead: it needs no thread, no ring and no
    // jitter margin of its own. Null while unused.
    std::atomic<NullMicrophone*> _renderThreadMicrophone{nullptr};
    std::unique_ptr<NullMicrophone> _ownedRenderThreadMicrophone;
    float _micLevel = 0.0f;
    std::uint32_t _micReportFrames = 0;
    int _micUsers = 0;

    std::atomic<ProgramSource> _programSource{ProgramSource::mixed};
    std::atomic<float> _playlistVolume{1.0f};
    std::atomic<bool> _sidechainEnabled{false};
    std::atomic<float> _sidechainAmount{0.0f};

    RenderBlockGuard _blockGuard;
    PcmTapList _taps;

    // Render scratch and report state.
    std::vector<float> _musicLeft;
    std::vector<float> _musicRight;
    // One source's own samples before they join the music: the main player's or a deck's.
    std::vector<float> _sourceLeft;
    std::vector<float> _sourceRight;
    std::vector<float> _microphoneBlock;
    std::vector<std::int16_t> _microphoneInput;
    std::vector<std::int16_t> _program;
    std::vector<int> _playingPads;
    float _levelLeft = 0.0f;
    float _levelRight = 0.0f;
    std::uint32_t _levelReportFrames = 0;
    std::uint32_t _positionReportFrames = 0;
    std::int32_t _reportedPadSet = -1;
    // Render thread: frames since the engine last made or could make a sound.
    std::uint32_t _quietFrames = 0;
    bool _isIdleReported = false;

    std::atomic<bool> _renderStarted{false};
    // UI thread: the owner asked for the render device.
    bool _isRenderWanted = false;
    AudioDevice _renderDevice;
    AudioDevice _captureDevice;
};

}  // namespace vlm
