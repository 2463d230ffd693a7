#pragma once

#include "audio/decoding/pcm_clip.h"
#include "audio/devices/audio_device.h"
#include "audio/dsp/deck_filter.h"
#include "audio/dsp/microphone_filter.h"
#include "audio/dsp/reverb.h"
#include "audio/dsp/stereo_delay.h"
#include "audio/dsp/three_band_eq.h"
#include "audio/engine/microphone_ring.h"
#include "audio/engine/pcm_tap_list.h"
#include "audio/engine/program_audio.h"
#include "audio/engine/program_bus.h"
#include "audio/engine/render_block_guard.h"
#include "audio/engine/render_shared.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vlm {

// A deck or a pad: what the UI thread sets and the render thread plays.
struct PlayerSlot {
    RenderShared<PcmClip> clip;
    std::atomic<bool> playing{false};
    std::atomic<bool> looping{false};
    std::atomic<float> volume{1.0f};
    // -1: none; taken by the render thread with an exchange.
    std::atomic<std::int64_t> seekRequest{-1};
    // Render thread only, in frames.
    double position = 0.0;
};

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
    static constexpr int kSampleRate = 48000;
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

    // Counted: the capture device runs while at least one user holds the microphone.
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

private:
    void renderMainPlayer(std::uint32_t frames);
    void renderDeck(int deck, float gain, std::uint32_t frames);
    void renderPad(PlayerSlot& pad, std::uint32_t frames);
    void takeMicrophoneBlock(std::uint32_t frames);
    void writeDeviceOutput(std::int16_t* samples, std::uint32_t frames);
    void renderProgramBus(const TapList& taps, const std::int16_t* deviceOutput, std::uint32_t frames);
    void reportLevelAndPosition(std::uint32_t frames);
    void applyEffectParameters();
    void growScratch(std::uint32_t frames);
    PlayerSlot* deckSlot(int deck);
    PlayerSlot* padSlot(int index);

    // Main player.
    RenderShared<PcmClip> mainClip;
    std::atomic<bool> mainPlaying{false};
    std::atomic<float> mainVolume{1.0f};
    std::atomic<std::int64_t> mainSeekRequest{-1};
    // Set by play: a clip found at its end starts again from its first frame, so a play
    // never leaves the player "playing" silence.
    std::atomic<bool> _isRestartAtEndWanted{false};
    double mainPosition = 0.0;
    std::atomic<double> mainDuration{0.0};
    bool endReported = false;

    std::array<PlayerSlot, kDeckCount> decks;
    std::array<PlayerSlot, kPadCount> pads;

    std::array<std::atomic<float>, kDeckCount> deckSpeed{1.0f, 1.0f};
    std::array<std::atomic<float>, kDeckCount> deckPitch{0.0f, 0.0f};
    std::array<std::atomic<float>, kDeckCount> deckFilterValue{0.5f, 0.5f};
    std::atomic<float> crossfader{0.5f};
    std::array<std::atomic<double>, kDeckCount> deckPositionSeconds{0.0, 0.0};
    std::array<DeckFilter, kDeckCount> _deckFilters;
    std::array<float, kDeckCount> _appliedDeckFilter{-2.0f, -2.0f};

    std::atomic<float> eqBass{0.0f};
    std::atomic<float> eqMid{0.0f};
    std::atomic<float> eqTreble{0.0f};
    std::atomic<float> reverbMix{0.0f};
    std::atomic<float> delayTime{0.0f};
    std::atomic<float> delayFeedback{0.0f};
    std::atomic<float> delayMix{0.0f};
    std::array<float, 3> _appliedEq{99.0f, 99.0f, 99.0f};
    std::array<float, 3> _appliedDelay{-1.0f, -1.0f, -1.0f};
    ThreeBandEq _eq;
    Reverb _reverb;
    StereoDelay _delay;

    // Microphone.
    std::atomic<bool> micActive{false};
    std::atomic<bool> micMuted{false};
    std::atomic<float> micGain{1.0f};
    std::atomic<float> micBoost{1.0f};
    MicrophoneFilter _microphoneFilter;
    MicrophoneRing micRing;
    // Render thread: reading from the ring, as opposed to waiting for it to refill.
    bool _isMicrophonePrimed = false;
    float micLevel = 0.0f;
    std::uint32_t _micReportFrames = 0;
    int _micUsers = 0;

    std::atomic<ProgramSource> programSource{ProgramSource::mixed};
    std::atomic<float> playlistVolume{1.0f};
    std::atomic<bool> sidechainEnabled{false};
    std::atomic<float> sidechainAmount{0.0f};

    RenderBlockGuard _blockGuard;
    PcmTapList _taps;

    // Render scratch and report state.
    std::vector<float> _musicLeft;
    std::vector<float> _musicRight;
    std::vector<float> _microphoneBlock;
    std::vector<std::int16_t> _program;
    std::vector<int> _playingPads;
    float levelLeft = 0.0f;
    float levelRight = 0.0f;
    std::uint32_t _levelReportFrames = 0;
    std::uint32_t _positionReportFrames = 0;
    std::int32_t _reportedPadSet = -1;

    std::atomic<bool> renderStarted{false};
    // UI thread: the owner asked for the render device.
    bool _isRenderWanted = false;
    AudioDevice renderDevice;
    AudioDevice captureDevice;
};

}  // namespace vlm
