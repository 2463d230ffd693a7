#include "engine_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace vlm::test {

namespace {

void put32(std::ofstream& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put16(std::ofstream& out, std::uint16_t value)
{
    out.put(static_cast<char>(value & 0xff));
    out.put(static_cast<char>(value >> 8));
}

}  // namespace

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels)
{
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, 48000);
    put32(out, 48000u * 2u * static_cast<std::uint32_t>(channels));
    put16(out, static_cast<std::uint16_t>(2 * channels));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const std::int16_t sample : samples)
        put16(out, static_cast<std::uint16_t>(sample));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::int16_t> constantStereo(std::int64_t frames, std::int16_t left, std::int16_t right)
{
    std::vector<std::int16_t> samples;
    for (std::int64_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

std::vector<std::int16_t> sineMono(std::int64_t frames, double frequency, double peak)
{
    std::vector<std::int16_t> samples;
    for (std::int64_t i = 0; i < frames; ++i)
        samples.push_back(static_cast<std::int16_t>(
            std::lround(peak * 32767.0 * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / 48000.0))));
    return samples;
}

std::vector<std::int16_t> sineStereo(std::int64_t frames, double frequency, double peak)
{
    std::vector<std::int16_t> samples;
    for (const std::int16_t sample : sineMono(frames, frequency, peak)) {
        samples.push_back(sample);
        samples.push_back(sample);
    }
    return samples;
}

double toneAmplitude(const std::int16_t* samples, std::size_t count, std::size_t stride, std::size_t offset,
                     double frequency)
{
    double real = 0.0;
    double imaginary = 0.0;
    std::size_t used = 0;
    for (std::size_t i = offset; i < count; i += stride, ++used) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(used) / 48000.0;
        const double value = samples[i] / 32768.0;
        real += value * std::cos(phase);
        imaginary += value * std::sin(phase);
    }
    return used == 0 ? 0.0 : 2.0 * std::hypot(real, imaginary) / static_cast<double>(used);
}

double meanOf(const std::int16_t* samples, std::size_t count, std::size_t stride, std::size_t offset)
{
    double sum = 0.0;
    std::size_t used = 0;
    for (std::size_t i = offset; i < count; i += stride, ++used)
        sum += samples[i] / 32768.0;
    return used == 0 ? 0.0 : sum / static_cast<double>(used);
}

std::string temporaryFolder()
{
    char pattern[] = "/tmp/velmorant-engine-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder)
        throw std::runtime_error("cannot make a temporary folder");
    return folder;
}

}  // namespace vlm::test
