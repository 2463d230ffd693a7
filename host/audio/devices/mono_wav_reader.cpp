/*
 * Turns an audio file into mono 16-bit samples at the engine rate. It checks the file's size,
 * decodes the whole file, averages each frame's channels, and resamples linearly when the rate
 * differs. Each refusal leaves no samples and puts a short reason in result.problem.
 */
#include "audio/devices/mono_wav_reader.h"

#include "audio/decoding/audio_file_reader.h"
#include "audio/sample_rate.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vlm {

namespace {

constexpr uint32_t kTargetRate = kEngineSampleRate;
constexpr uint64_t kLargestFile = 256ull * 1024 * 1024;
// The length check compares the frame count after resampling with this.
constexpr uint64_t kLongestResult = uint64_t{kTargetRate} * 600;

// The truncated mean of each frame's channels.
std::vector<int16_t> downmix(const DecodedAudio& decoded)
{
    const size_t channels = decoded.channels;
    const size_t frames = decoded.samples.size() / channels;
    std::vector<int16_t> mono(frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        int64_t sum = 0;
        for (size_t channel = 0; channel < channels; ++channel) {
            sum += decoded.samples[frame * channels + channel];
        }
        // Integer division truncates toward zero: samples 3 and -4 sum to -1, and -1 / 2 gives 0.
        mono[frame] = static_cast<int16_t>(sum / static_cast<int64_t>(channels));
    }
    return mono;
}

std::vector<int16_t> resample(const std::vector<int16_t>& input, uint32_t rate)
{
    // Rounded to nearest: at 48 kHz, 44100 frames at 44100 Hz give (44100 × 48000 + 22050) / 44100
    // = 48000 frames.
    const uint64_t outputFrames = (uint64_t{input.size()} * kTargetRate + rate / 2) / rate;
    std::vector<int16_t> output(static_cast<size_t>(outputFrames));
    const double step = static_cast<double>(rate) / kTargetRate;
    for (size_t index = 0; index < output.size(); ++index) {
        const double position = static_cast<double>(index) * step;
        const auto before = static_cast<size_t>(position);
        // The last positions can fall past the final input sample, so the neighbour is clamped to
        // it; the caller never passes an empty input.
        const size_t after = std::min(before + 1, input.size() - 1);
        const double fraction = position - static_cast<double>(before);
        const double value = input[before] + (input[after] - input[before]) * fraction;
        output[index] = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
    return output;
}

}  // namespace

MonoPcm readMonoWav48k(const std::string& path)
{
    MonoPcm result;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    // When absolute fails, file_size is skipped and the error reports "cannot open".
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        result.problem = "cannot open the file";
        return result;
    }
    if (size > kLargestFile) {
        result.problem = "the file is larger than 256 MiB";
        return result;
    }
    // Whatever the FFmpeg libraries read: integer PCM of any width, floats, any rate and
    // channel count.
    DecodedAudio decoded;
    if (!readAudioFile(file.string(), decoded) || decoded.channels == 0 || decoded.sampleRate == 0) {
        result.problem = "no sound could be decoded from it";
        return result;
    }
    std::vector<int16_t> mono = downmix(decoded);
    if (mono.empty()) {
        result.problem = "the file holds no samples";
        return result;
    }
    // Checked before resampling, so an over-long file is refused without building the larger
    // buffer.
    if (uint64_t{mono.size()} * kTargetRate / decoded.sampleRate > kLongestResult) {
        result.problem = "the file is longer than 10 minutes";
        return result;
    }
    result.samples = decoded.sampleRate == kTargetRate ? std::move(mono) : resample(mono, decoded.sampleRate);
    // At 48 kHz, one frame at 192000 Hz rounds to (48000 + 96000) / 192000 = 0 frames.
    if (result.samples.empty()) {
        result.problem = "the file is shorter than one sample at 48 kHz";
    }
    return result;
}

}  // namespace vlm
