#pragma once

#include "audio/engine/program_audio.h"

namespace vlm::test {

// The engine's seam for stand-ins that only hand out program-bus blocks and count microphone
// users: the mixer's settings change nothing in what they hand out.
class UnmixedProgramAudio : public ProgramAudio {
public:
    void setProgramSource(unsigned int) override {}
    void setPlaylistVolume(double) override {}
    void setMicMuted(bool) override {}
    void setMicGain(double) override {}
    void setMicBoost(double) override {}
    void setSidechain(bool, double) override {}
    void setEqBass(double) override {}
    void setEqMid(double) override {}
    void setEqTreble(double) override {}
    void setReverbMix(double) override {}
    void setDelayTime(double) override {}
    void setDelayFeedback(double) override {}
    void setDelayMix(double) override {}
};

}  // namespace vlm::test
