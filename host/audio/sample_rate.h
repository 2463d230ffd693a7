#pragma once

#include <cstdint>

namespace vlm {

// The one rate of all sound inside the host: clips are converted to it, the devices open at
// it, and the recorder and the encoder take it.
inline constexpr std::uint32_t kEngineSampleRate = 48000;

}  // namespace vlm
