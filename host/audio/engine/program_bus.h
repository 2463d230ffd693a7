#pragma once

#include <cstdint>

namespace vlm {

enum class ProgramSource : std::uint32_t { mixed = 0, mic = 1, playlist = 2 };

struct ProgramGains {
    float music = 0.0f;
    float microphone = 0.0f;
};

// How much of the music bus and of the microphone go into the program bus.
ProgramGains programGains(ProgramSource source, float playlistVolume);

// The factor that ducks the music under a live microphone for one block; 1 means none.
float duckFactor(bool sidechainEnabled, bool microphoneOn, float microphonePeak, float sidechainAmount);

// The smoothed block peak: a fast attack and a slower release, once per block or packet.
float followLevel(float level, float peak);

// Adds without wrapping: a counter that reaches the largest value stays there.
std::uint32_t saturatingAdd(std::uint32_t counter, std::uint32_t amount);

}  // namespace vlm
