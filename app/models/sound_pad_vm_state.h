#pragma once

#include "models/sound_pad.h"

#include <set>
#include <vector>

namespace vlm::app {

// What the pads views show: always sixteen pads in index order, and the pads now sounding.
struct SoundPadVmState {
    std::vector<SoundPad> pads = SoundPad::createDefault16();
    std::set<int> playingIndices;

    const SoundPad* pad(int index) const
    {
        return index >= 0 && index < static_cast<int>(pads.size()) ? &pads[static_cast<std::size_t>(index)] : nullptr;
    }

    bool operator==(const SoundPadVmState&) const = default;
};

}  // namespace vlm::app
