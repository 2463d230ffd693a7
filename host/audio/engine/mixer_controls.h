#pragma once

namespace vlm {

// The studio's mixer: how the music, the microphone and the effects reach the program bus.
// The audio channel and the broadcast channel both set it; the audio engine is the one
// implementation. A number that is not finite leaves its setting as it was.
class MixerControls {
public:
    virtual ~MixerControls() = default;

    // 0 mixed, 1 microphone, 2 playlist; anything else is mixed.
    virtual void setProgramSource(unsigned int source) = 0;
    virtual void setPlaylistVolume(double volume) = 0;
    virtual void setMicMuted(bool muted) = 0;
    virtual void setMicGain(double gain) = 0;
    virtual void setMicBoost(double boost) = 0;
    // Ducks the music under a live microphone by `amount` (0..1).
    virtual void setSidechain(bool enabled, double amount) = 0;

    virtual void setEqBass(double value) = 0;
    virtual void setEqMid(double value) = 0;
    virtual void setEqTreble(double value) = 0;
    virtual void setReverbMix(double value) = 0;
    virtual void setDelayTime(double milliseconds) = 0;
    virtual void setDelayFeedback(double value) = 0;
    virtual void setDelayMix(double value) = 0;
};

}  // namespace vlm
