/*
 * Helpers for the engine tests: writeWav stores 16-bit samples as a 48 kHz WAV, constantStereo and
 * the sine makers build test signals, and toneAmplitude and meanOf measure one channel of a
 * rendered run. Both measures read every stride-th sample from offset, scale by 1/32768, and
 * return 0 when no sample is taken.
 */
#include "engine_fixture.h"

#include "recorder/wav_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

namespace vlm::test {

void writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels)
{
    // Written beside the target and moved over it, as a test may write the same name again.
    const QTemporaryDir staging(QFileInfo(QString::fromStdString(path)).absolutePath() + QStringLiteral("/wav-XXXXXX"));
    const QString staged = staging.filePath(QStringLiteral("staged.wav"));
    WavWriter writer;
    // A failure in staging, opening, writing or finalizing throws, so a test stops rather than
    // loading a half-written file.
    if (!staging.isValid() || !writer.open(staged, 48000, static_cast<std::uint16_t>(channels))
        || !writer.write(samples.data(), samples.size()) || !writer.finalize())
        throw std::runtime_error("cannot write " + path);
    std::error_code error;
    // encodeName gives the local file-name encoding for rename; the staging folder is removed when
    // it goes out of scope.
    std::filesystem::rename(QFile::encodeName(staged).toStdString(), path, error);
    if (error)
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
        // The phase advances once per taken sample, so with stride 2 on stereo it steps once per
        // 48 kHz frame.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(used) / 48000.0;
        const double value = samples[i] / 32768.0;
        real += value * std::cos(phase);
        imaginary += value * std::sin(phase);
    }
    // Correlating with cosine and sine gives one DFT bin; twice its magnitude over the count is
    // the sine's peak, about 0.5 for sineStereo at peak 0.5 over whole cycles.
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

}  // namespace vlm::test
