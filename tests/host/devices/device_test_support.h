#pragma once

#include "support/scoped_environment.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace vlm::test {

// A render callback: a sine on each channel, counting the frames it produced.
class ToneSource {
public:
    ToneSource(double leftHz, double rightHz, double amplitude)
        : _leftStep(2 * std::numbers::pi * leftHz / 48000)
        , _rightStep(2 * std::numbers::pi * rightHz / 48000)
        , _amplitude(amplitude * 32767)
    {
    }

    void render(int16_t* samples, uint32_t frames)
    {
        for (uint32_t frame = 0; frame < frames; ++frame) {
            samples[frame * 2] = static_cast<int16_t>(std::lround(_amplitude * std::sin(_leftPhase)));
            samples[frame * 2 + 1] = static_cast<int16_t>(std::lround(_amplitude * std::sin(_rightPhase)));
            _leftPhase = std::fmod(_leftPhase + _leftStep, 2 * std::numbers::pi);
            _rightPhase = std::fmod(_rightPhase + _rightStep, 2 * std::numbers::pi);
        }
        frameCount.fetch_add(frames);
    }

    std::atomic<uint64_t> frameCount{0};

private:
    double _leftStep;
    double _rightStep;
    double _amplitude;
    double _leftPhase = 0;
    double _rightPhase = 0;
};

// A capture callback: keeps the first `capacity` samples it is given, without allocating.
class SampleCollector {
public:
    explicit SampleCollector(size_t capacity)
        : _samples(capacity, 0)
    {
    }

    void capture(const int16_t* samples, uint32_t count)
    {
        const size_t start = _count.load();
        const size_t kept = std::min<size_t>(count, _samples.size() - start);
        std::copy_n(samples, kept, _samples.begin() + static_cast<std::ptrdiff_t>(start));
        _count.store(start + kept);
        _delivered.fetch_add(count);
    }

    // Only after the device has stopped.
    std::vector<int16_t> samples() const
    {
        return {_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(_count.load())};
    }
    uint64_t delivered() const { return _delivered.load(); }

private:
    std::vector<int16_t> _samples;
    std::atomic<size_t> _count{0};
    std::atomic<uint64_t> _delivered{0};
};

// The amplitude (1.0 = full scale) of a tone at `frequency` in one channel, as the median over
// 100 ms windows of the part of the recording that is not silent. Frequencies that are whole
// multiples of 10 Hz fall exactly on a bin, so no window is needed.
inline double measureTone(const std::vector<int16_t>& interleaved, int channels, int channel, double frequency)
{
    constexpr size_t kWindow = 4800;
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    auto sampleAt = [&](size_t frame) { return interleaved[frame * channels + channel] / 32768.0; };
    size_t first = 0;
    while (first < frames && std::abs(sampleAt(first)) < 0.01) {
        ++first;
    }
    size_t last = frames;
    while (last > first && std::abs(sampleAt(last - 1)) < 0.01) {
        --last;
    }
    std::vector<double> amplitudes;
    for (size_t start = first; start + kWindow <= last; start += kWindow) {
        double real = 0;
        double imaginary = 0;
        for (size_t index = 0; index < kWindow; ++index) {
            const double angle = 2 * std::numbers::pi * frequency * static_cast<double>(index) / 48000;
            real += sampleAt(start + index) * std::cos(angle);
            imaginary += sampleAt(start + index) * std::sin(angle);
        }
        amplitudes.push_back(2 * std::hypot(real, imaginary) / kWindow);
    }
    if (amplitudes.empty()) {
        return 0;
    }
    std::nth_element(amplitudes.begin(), amplitudes.begin() + amplitudes.size() / 2, amplitudes.end());
    return amplitudes[amplitudes.size() / 2];
}

// A WAV file in the given format; `samples` are written as 16-bit words whatever `bits` says.
inline QByteArray wavFile(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int16_t>& samples)
{
    auto little = [](QByteArray& bytes, uint32_t value, int size) {
        for (int index = 0; index < size; ++index) {
            bytes.append(static_cast<char>((value >> (8 * index)) & 0xFF));
        }
    };
    QByteArray formatChunk;
    little(formatChunk, format, 2);
    little(formatChunk, channels, 2);
    little(formatChunk, rate, 4);
    little(formatChunk, rate * channels * bits / 8, 4);
    little(formatChunk, channels * bits / 8, 2);
    little(formatChunk, bits, 2);
    if (format == 0xFFFE) {
        little(formatChunk, 22, 2);
        little(formatChunk, bits, 2);
        little(formatChunk, 0, 4);
        // The PCM sub-format GUID: 00000001-0000-0010-8000-00aa00389b71.
        little(formatChunk, 1, 2);
        formatChunk.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    QByteArray data;
    for (int16_t sample : samples) {
        little(data, static_cast<uint16_t>(sample), 2);
    }
    QByteArray file("RIFF");
    little(file, static_cast<uint32_t>(4 + 8 + formatChunk.size() + 8 + data.size()), 4);
    file.append("WAVEfmt ");
    little(file, static_cast<uint32_t>(formatChunk.size()), 4);
    file.append(formatChunk);
    file.append("data");
    little(file, static_cast<uint32_t>(data.size()), 4);
    file.append(data);
    return file;
}

inline double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

}  // namespace vlm::test
