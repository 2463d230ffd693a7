/*
 * Supplies microphone samples without hardware: `fromEnvironment` loads the file once into
 * `_loop`, and `read` copies from it in a circle, keeping `_position` across calls so that
 * consecutive reads continue the sound.
 */
#include "audio/devices/null_microphone.h"

#include "audio/devices/mono_wav_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vlm {

NullMicrophone NullMicrophone::fromEnvironment()
{
    NullMicrophone microphone;
    const char* path = std::getenv("VELMORANT_NULL_MIC");
    if (path == nullptr || *path == '\0') {
        return microphone;
    }
    MonoPcm pcm = readMonoWav48k(path);
    if (!pcm.problem.empty()) {
        std::fprintf(stderr, "velmorant: null microphone: cannot use %s (%s); it gives silence\n", path,
                     pcm.problem.c_str());
        return microphone;
    }
    microphone._loop = std::move(pcm.samples);
    return microphone;
}

void NullMicrophone::read(std::int16_t* samples, std::size_t count)
{
    if (_loop.empty()) {
        std::fill_n(samples, count, std::int16_t{0});
        return;
    }
    std::size_t filled = 0;
    while (filled < count) {
        // Example: a loop of 1000 samples at position 900 with 480 wanted copies 100, wraps to 0,
        // then copies 380, leaving position 380.
        const std::size_t piece = std::min(count - filled, _loop.size() - _position);
        std::copy_n(_loop.data() + _position, piece, samples + filled);
        filled += piece;
        _position = (_position + piece) % _loop.size();
    }
}

}  // namespace vlm
