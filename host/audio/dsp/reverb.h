#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vlm {

// The main player's reverb: four damped combs in parallel, then two all-passes in series, fed
// with mono and adding one wet signal to both channels.
class Reverb {
public:
    static constexpr int combCount = 4;
    static constexpr int allPassCount = 2;

    Reverb();

    // In place. At a wet level of 0.0001 or less nothing happens and the buffers keep their
    // contents.
    void process(float& left, float& right);
    // The same, frame by frame over a block.
    void process(float* left, float* right, std::uint32_t frames);
    // Brings into the cache what processing the next `frames` frames will touch.
    void prefetch(std::uint32_t frames);
    int combLength(int comb) const;
    // Silence in gives silence out and leaves nothing to ring: off, or every state at exact zero.
    bool isQuiet() const;
    int allPassLength(int allPass) const;

    float wet = 0.0f;

private:
    std::array<std::vector<float>, combCount> _combs;
    std::array<int, combCount> _combPositions{};
    std::array<float, combCount> _combStates{};
    std::array<std::vector<float>, allPassCount> _allPasses;
    std::array<int, allPassCount> _allPassPositions{};
};

}  // namespace vlm
