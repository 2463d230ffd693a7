#pragma once

#include <cstdint>
#include <functional>

namespace vlm {

// The program bus on the render thread: (samples, frames, sample rate, channels). The samples
// are valid only during the call.
using BroadcastPcmTap =
    std::function<void(const std::int16_t* samples, std::uint32_t frames, std::uint32_t sampleRate,
                       std::uint32_t channels)>;

// What broadcasting uses of the audio engine, as plain functions so that sessions and the
// channel host need no engine of their own in tests. Every function is called on the UI
// thread; an empty one is skipped.
struct BroadcastEngineLink {
    // Returns the tap's id (from 1), 0 when none was added.
    std::function<int(BroadcastPcmTap tap)> addPcmTap;
    // Returns only once the render thread can no longer call the tap.
    std::function<void(int tapId)> removePcmTap;
    // Raises (true) or lowers (false) this owner's counted microphone use.
    std::function<bool(bool enabled)> micEnable;

    // 0 mixed, 1 microphone, 2 playlist.
    std::function<void(int source)> setProgramSource;
    std::function<void(bool muted)> setMicMuted;
    std::function<void(double gain)> setMicGain;
    std::function<void(double volume)> setPlaylistVolume;
    std::function<void(double boost)> setMicBoost;
    std::function<void(bool enabled, double amount)> setSidechain;
};

}  // namespace vlm
