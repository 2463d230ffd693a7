#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm {

// The microphone of a machine without sound hardware: loops the sound file named by
// VELMORANT_NULL_MIC as mono 48 kHz, or gives silence. Reading takes no time, so whoever needs
// the samples reads them on its own thread.
class NullMicrophone {
public:
    // Reads the file the environment names; a file that cannot be used gives silence (and a
    // line on standard error).
    static NullMicrophone fromEnvironment();

    // The next `count` samples.
    void read(std::int16_t* samples, std::size_t count);
    // Without a file to loop it gives silence for ever.
    bool isSilent() const { return _loop.empty(); }

private:
    std::vector<std::int16_t> _loop;
    std::size_t _position = 0;
};

}  // namespace vlm
