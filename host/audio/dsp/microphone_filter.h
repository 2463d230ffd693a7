#pragma once

#include "audio/dsp/biquad.h"

namespace vlm {

// The microphone's fixed voice chain: a 150 Hz high-pass against rumble, then a gentle
// presence lift at 3200 Hz. Set once at construction, never changed.
class MicrophoneFilter {
public:

    MicrophoneFilter();

    float process(float sample) { return _presence.process(_highPass.process(sample)); }

private:
    Biquad _highPass;
    Biquad _presence;
};

}  // namespace vlm
