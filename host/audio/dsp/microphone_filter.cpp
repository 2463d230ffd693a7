/*
 * Builds the microphone chain's two sections once, at the engine's sample rate; the header's
 * process runs the high-pass first, then the presence peak.
 */
#include "microphone_filter.h"

#include "audio/sample_rate.h"

namespace vlm {

namespace {

constexpr float kHighPassFrequency = 150.0f;
// About 1/√2, the Butterworth value, which gives a flat passband without a resonant bump at the
// corner.
constexpr float kHighPassQ = 0.707f;
constexpr float kPresenceFrequency = 3200.0f;
constexpr float kPresenceGainDb = 2.5f;
constexpr float kPresenceQ = 0.9f;

}  // namespace

MicrophoneFilter::MicrophoneFilter()
{
    setHighPass(_highPass, kEngineSampleRate, kHighPassFrequency, kHighPassQ);
    setPeaking(_presence, kEngineSampleRate, kPresenceFrequency, kPresenceGainDb, kPresenceQ);
}

}  // namespace vlm
