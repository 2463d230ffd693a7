#include "audio/devices/mono_wav_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace vlm {

namespace {

constexpr uint32_t kTargetRate = 48000;
constexpr uint32_t kLowestRate = 8000;
constexpr uint32_t kHighestRate = 384000;
constexpr uint64_t kLargestFile = 256ull * 1024 * 1024;
constexpr uint64_t kLongestResult = uint64_t{kTargetRate} * 600;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t readLittle16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t readLittle32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

struct Layout {
    uint16_t channels = 0;
    uint32_t rate = 0;
    size_t dataOffset = 0;
    size_t dataBytes = 0;
};

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string& problem)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        problem = "cannot open the file";
        return std::nullopt;
    }
    const std::streamoff size = file.tellg();
    if (size < 0) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(size) > kLargestFile) {
        problem = "the file is larger than 256 MiB";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

// Walks the RIFF chunks; a data chunk that claims more than the file holds is cut to what is there.
std::string parseLayout(const std::vector<uint8_t>& bytes, Layout& layout)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return "not a RIFF/WAVE file";
    }
    bool hasFormat = false;
    bool hasData = false;
    size_t offset = 12;
    while (offset + 8 <= bytes.size() && !hasData) {
        const uint8_t* header = bytes.data() + offset;
        const size_t available = bytes.size() - offset - 8;
        const size_t size = std::min<size_t>(readLittle32(header + 4), available);
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) {
                return "the format chunk is too short";
            }
            uint16_t format = readLittle16(body);
            if (format == kFormatExtensible && size >= 26) {
                format = readLittle16(body + 24);
            }
            const uint16_t bits = readLittle16(body + 14);
            layout.channels = readLittle16(body + 2);
            layout.rate = readLittle32(body + 4);
            if (format != kFormatPcm || bits != 16) {
                return "not 16-bit PCM";
            }
            if (layout.channels != 1 && layout.channels != 2) {
                return "only mono or stereo files are supported";
            }
            if (layout.rate < kLowestRate || layout.rate > kHighestRate) {
                return "unsupported sample rate " + std::to_string(layout.rate);
            }
            hasFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            layout.dataOffset = offset + 8;
            layout.dataBytes = size;
            hasData = true;
        }
        offset += 8 + size + (size % 2);
    }
    if (!hasFormat) {
        return "no format chunk";
    }
    if (!hasData) {
        return "no data chunk";
    }
    return {};
}

std::vector<int16_t> downmix(const std::vector<uint8_t>& bytes, const Layout& layout)
{
    const size_t frames = layout.dataBytes / (2u * layout.channels);
    std::vector<int16_t> mono(frames);
    const uint8_t* data = bytes.data() + layout.dataOffset;
    for (size_t frame = 0; frame < frames; ++frame) {
        if (layout.channels == 1) {
            mono[frame] = static_cast<int16_t>(readLittle16(data + frame * 2));
        } else {
            const int left = static_cast<int16_t>(readLittle16(data + frame * 4));
            const int right = static_cast<int16_t>(readLittle16(data + frame * 4 + 2));
            mono[frame] = static_cast<int16_t>((left + right) / 2);
        }
    }
    return mono;
}

std::vector<int16_t> resample(const std::vector<int16_t>& input, uint32_t rate)
{
    const uint64_t outputFrames = (uint64_t{input.size()} * kTargetRate + rate / 2) / rate;
    std::vector<int16_t> output(static_cast<size_t>(outputFrames));
    const double step = static_cast<double>(rate) / kTargetRate;
    for (size_t index = 0; index < output.size(); ++index) {
        const double position = static_cast<double>(index) * step;
        const auto before = static_cast<size_t>(position);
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
    const std::optional<std::vector<uint8_t>> bytes = readWholeFile(path, result.problem);
    if (!bytes) {
        return result;
    }
    Layout layout;
    result.problem = parseLayout(*bytes, layout);
    if (!result.problem.empty()) {
        return result;
    }
    std::vector<int16_t> mono = downmix(*bytes, layout);
    if (mono.empty()) {
        result.problem = "the file holds no samples";
        return result;
    }
    if (uint64_t{mono.size()} * kTargetRate / layout.rate > kLongestResult) {
        result.problem = "the file is longer than 10 minutes";
        return result;
    }
    result.samples = layout.rate == kTargetRate ? std::move(mono) : resample(mono, layout.rate);
    if (result.samples.empty()) {
        result.problem = "the file is shorter than one sample at 48 kHz";
    }
    return result;
}

}  // namespace vlm
