/*
 * Runs a mono-fed reverb in the Freeverb style. The constructor sizes each comb and all-pass ring
 * buffer from its 44100 Hz tuning, scaled to the engine rate. process mixes both channels to one
 * input and sums the four damped combs. It passes that sum through the two all-passes in series
 * and adds it, scaled by wet, to each dry channel. Positions and damping states persist in members
 * between blocks, and isQuiet, prefetch and process share the same wet threshold.
 */
#include "reverb.h"

#include "audio/dsp/cache_prefetch.h"
#include "audio/dsp/sample_guard.h"
#include "audio/sample_rate.h"

#include <algorithm>

namespace vlm {

namespace {

// The first comb and all-pass tunings of the Freeverb design, given for 44100 Hz.
constexpr std::array<float, Reverb::combCount> kCombTunings = {1116.0f, 1188.0f, 1277.0f, 1356.0f};
constexpr std::array<float, Reverb::allPassCount> kAllPassTunings = {556.0f, 441.0f};
constexpr float kTuningRate = 44100.0f;
constexpr float kFeedback = 0.84f;
constexpr float kDamping = 0.2f;
constexpr float kInputGain = 0.6f;
constexpr float kAllPassFeedback = 0.5f;
constexpr float kSilentWet = 0.0001f;

std::vector<float> bufferFor(float tuning)
{
    // The tuning is a length in samples at 44100 Hz, rescaled and truncated: at a rate of 48000 Hz
    // the first comb would get 1116 × 48000 / 44100 = 1214.7, so 1214 samples.
    const float length = tuning * kEngineSampleRate / kTuningRate;
    return std::vector<float>(static_cast<std::size_t>(length), 0.0f);
}

}  // namespace

Reverb::Reverb()
{
    for (int comb = 0; comb < combCount; ++comb)
        _combs[comb] = bufferFor(kCombTunings[comb]);
    for (int allPass = 0; allPass < allPassCount; ++allPass)
        _allPasses[allPass] = bufferFor(kAllPassTunings[allPass]);
}

int Reverb::combLength(int comb) const
{
    return static_cast<int>(_combs.at(comb).size());
}

int Reverb::allPassLength(int allPass) const
{
    return static_cast<int>(_allPasses.at(allPass).size());
}

bool Reverb::isQuiet() const
{
    const auto isZero = [](float value) { return value == 0.0f; };
    const auto isSilentLine = [&](const std::vector<float>& line) { return std::all_of(line.begin(), line.end(), isZero); };
    // Quiet when off, a NaN wet level included since the comparison then fails, or when every
    // damping state and every sample of every line is exactly zero; any tiny leftover keeps it
    // false.
    return !(wet > kSilentWet)
           || (std::all_of(_combStates.begin(), _combStates.end(), isZero)
               && std::all_of(_combs.begin(), _combs.end(), isSilentLine)
               && std::all_of(_allPasses.begin(), _allPasses.end(), isSilentLine));
}

void Reverb::prefetch(std::uint32_t frames)
{
    if (!(wet > kSilentWet))
        return;
    const int count = static_cast<int>(std::min<std::uint32_t>(frames, kEngineSampleRate));
    for (int comb = 0; comb < combCount; ++comb)
        prefetchRing(_combs[comb].data(), combLength(comb), _combPositions[comb], count);
    for (int allPass = 0; allPass < allPassCount; ++allPass)
        prefetchRing(_allPasses[allPass].data(), allPassLength(allPass), _allPassPositions[allPass], count);
}

void Reverb::process(float& left, float& right)
{
    process(&left, &right, 1);
}

void Reverb::process(float* left, float* right, std::uint32_t frames)
{
    // Written so that a NaN wet level counts as silent as well.
    const float wetLevel = wet;
    if (!(wetLevel > kSilentWet))
        return;
    // Locals, which the stores to the buffers and samples cannot change.
    std::array<float*, combCount> combs{};
    std::array<int, combCount> combLengths{};
    std::array<int, combCount> combPositions = _combPositions;
    std::array<float, combCount> combStates = _combStates;
    for (int comb = 0; comb < combCount; ++comb) {
        combs[comb] = _combs[comb].data();
        combLengths[comb] = static_cast<int>(_combs[comb].size());
    }
    std::array<float*, allPassCount> allPasses{};
    std::array<int, allPassCount> allPassLengths{};
    std::array<int, allPassCount> allPassPositions = _allPassPositions;
    for (int allPass = 0; allPass < allPassCount; ++allPass) {
        allPasses[allPass] = _allPasses[allPass].data();
        allPassLengths[allPass] = static_cast<int>(_allPasses[allPass].size());
    }

    for (std::uint32_t i = 0; i < frames; ++i) {
        const float dryLeft = usableSample(left[i]);
        const float dryRight = usableSample(right[i]);
        // Equal samples of 1.0 on both channels give (1 + 1) × 0.5 × 0.6 = 0.6 into every comb.
        const float input = (dryLeft + dryRight) * 0.5f * kInputGain;

        float sum = 0.0f;
        for (int comb = 0; comb < combCount; ++comb) {
            float* buffer = combs[comb];
            int& position = combPositions[comb];
            float& state = combStates[comb];
            const float output = buffer[position];
            // A one-pole low-pass inside the loop, 80% of the sample just read plus 20% of the
            // previous state, so high frequencies die away faster than low ones.
            state = output * (1.0f - kDamping) + state * kDamping;
            buffer[position] = input + state * kFeedback;
            if (++position >= combLengths[comb])
                position = 0;
            // The sample read before the write was stored a full buffer length ago; the combs' raw
            // outputs, not the damped states, are summed.
            sum += output;
        }

        float signal = sum;
        for (int allPass = 0; allPass < allPassCount; ++allPass) {
            float* buffer = allPasses[allPass];
            int& position = allPassPositions[allPass];
            const float stored = buffer[position];
            buffer[position] = signal + stored * kAllPassFeedback;
            // The line stores the input plus half its old content, and the output is that old
            // content minus the input.
            signal = stored - signal;
            if (++position >= allPassLengths[allPass])
                position = 0;
        }

        left[i] = dryLeft + signal * wetLevel;
        right[i] = dryRight + signal * wetLevel;
    }
    _combPositions = combPositions;
    _combStates = combStates;
    _allPassPositions = allPassPositions;
}

}  // namespace vlm
