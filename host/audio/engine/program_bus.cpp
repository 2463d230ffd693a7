/*
 * Pure per-block helpers for the program bus: source gains, music ducking, level smoothing and
 * counters.
 */
#include "program_bus.h"

#include <algorithm>
#include <limits>

namespace vlm {

namespace {

constexpr float kDuckThreshold = 0.05f;

}  // namespace

ProgramGains programGains(ProgramSource source, float playlistVolume)
{
    switch (source) {
    case ProgramSource::mic:
        return {0.0f, 1.0f};
    case ProgramSource::playlist:
        return {playlistVolume, 0.0f};
    case ProgramSource::mixed:
        break;
    }
    // Mixed, and any value outside the enum, passes both the music and the microphone.
    return {playlistVolume, 1.0f};
}

float duckFactor(bool sidechainEnabled, bool microphoneOn, float microphonePeak, float sidechainAmount)
{
    // The negated comparison also treats a NaN peak as silence.
    if (!sidechainEnabled || !microphoneOn || !(microphonePeak > kDuckThreshold))
        return 1.0f;
    // A peak of 0.5 with amount 0.6 gives 1 - 0.3 = 0.7; peaks above 1 count as 1.
    return std::max(0.0f, 1.0f - std::min(microphonePeak, 1.0f) * sidechainAmount);
}

float followLevel(float level, float peak)
{
    // A level of 0.2 meeting a peak of 1.0 jumps to 0.68; falling, the level moves only 15% of the
    // way.
    if (peak > level)
        return 0.6f * peak + 0.4f * level;
    return 0.15f * peak + 0.85f * level;
}

std::uint32_t saturatingAdd(std::uint32_t counter, std::uint32_t amount)
{
    // Comparing against the remaining room avoids computing a sum that would wrap.
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - counter;
    return amount > room ? std::numeric_limits<std::uint32_t>::max() : counter + amount;
}

}  // namespace vlm
