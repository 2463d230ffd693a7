#pragma once

#include "host/recorder/wav_file.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vlm::testing {

constexpr double kToneFrequency = 1000.0;
// sox's "gain -12" on a full-scale sine.
const double kToneAmplitude = std::pow(10.0, -12.0 / 20.0);

// A 30 s mono 1 kHz sine at -12 dBFS for the null microphone; empty text when sox failed.
inline QString makeMicrophoneTone(const QString& folder)
{
    const QString path = folder + QStringLiteral("/microphone_tone.wav");
    const auto made = runTool(QStringLiteral("sox"),
                              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                               QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), path,
                               QStringLiteral("synth"), QStringLiteral("30"), QStringLiteral("sine"),
                               QStringLiteral("1000"), QStringLiteral("gain"), QStringLiteral("-12")});
    return made.hasRun ? path : QString();
}

// |H| at frequency of one RBJ cookbook section, in double precision from its definition.
inline double sectionGain(double b0, double b1, double b2, double a0, double a1, double a2, double frequency)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * frequency / 48000.0);
    return std::abs((b0 + b1 * z + b2 * z * z) / (a0 + a1 * z + a2 * z * z));
}

// The voice chain's gain at frequency: a 150 Hz high-pass (Q 0.707), then a +2.5 dB
// presence peak at 3200 Hz (Q 0.9), with microphone gain and boost at 1.
inline double microphoneChainGain(double frequency)
{
    const double highPassW = 2.0 * std::numbers::pi * 150.0 / 48000.0;
    const double highPassAlpha = std::sin(highPassW) / (2.0 * 0.707);
    const double highPassCos = std::cos(highPassW);
    const double highPass = sectionGain((1 + highPassCos) / 2, -(1 + highPassCos), (1 + highPassCos) / 2,
                                        1 + highPassAlpha, -2 * highPassCos, 1 - highPassAlpha, frequency);
    const double peakW = 2.0 * std::numbers::pi * 3200.0 / 48000.0;
    const double peakA = std::pow(10.0, 2.5 / 40.0);
    const double peakAlpha = std::sin(peakW) / (2.0 * 0.9);
    const double peakCos = std::cos(peakW);
    const double presence = sectionGain(1 + peakAlpha * peakA, -2 * peakCos, 1 - peakAlpha * peakA,
                                        1 + peakAlpha / peakA, -2 * peakCos, 1 - peakAlpha / peakA, frequency);
    return highPass * presence;
}

// Interleaved stereo samples of a recording, taken from its data bytes (after the header).
inline std::vector<std::int16_t> stereoSamples(const QByteArray& file)
{
    std::vector<std::int16_t> samples;
    for (qsizetype offset = 44; offset + 1 < file.size(); offset += 2) {
        const auto low = static_cast<std::uint8_t>(file.at(offset));
        const auto high = static_cast<std::uint8_t>(file.at(offset + 1));
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8))));
    }
    return samples;
}

// Amplitude (0..1) of the sine at frequency in one channel between two frame indices.
inline double toneAmplitude(const std::vector<std::int16_t>& stereo, int channel, std::size_t firstFrame,
                            std::size_t endFrame, double frequency)
{
    std::complex<double> sum = 0.0;
    std::size_t count = 0;
    for (std::size_t frame = firstFrame; frame < endFrame && frame * 2 + 1 < stereo.size(); ++frame) {
        const double value = stereo[frame * 2 + channel] / 32768.0;
        sum += value * std::polar(1.0, -2.0 * std::numbers::pi * frequency * double(frame) / 48000.0);
        ++count;
    }
    return count == 0 ? 0.0 : 2.0 * std::abs(sum) / double(count);
}

// The median of toneAmplitude over 10 ms blocks: a few blocks where the microphone ran dry
// on a busy machine do not move it.
inline double medianToneAmplitude(const std::vector<std::int16_t>& stereo, int channel, std::size_t firstFrame,
                                  std::size_t endFrame, double frequency)
{
    constexpr std::size_t blockFrames = 480;
    std::vector<double> amplitudes;
    for (std::size_t frame = firstFrame; frame + blockFrames <= endFrame; frame += blockFrames) {
        amplitudes.push_back(toneAmplitude(stereo, channel, frame, frame + blockFrames, frequency));
    }
    if (amplitudes.empty()) {
        return 0.0;
    }
    std::nth_element(amplitudes.begin(), amplitudes.begin() + amplitudes.size() / 2, amplitudes.end());
    return amplitudes[amplitudes.size() / 2];
}

inline QString recordingsFolderOf(const QString& home)
{
    return home + QStringLiteral("/Documents/Recordings");
}

// The .wav files in the recordings folder, by name.
inline QStringList recordingFiles(const QString& home)
{
    QStringList paths;
    const QDir folder(recordingsFolderOf(home));
    for (const QString& name : folder.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        paths << folder.filePath(name);
    }
    return paths;
}

// A header whose sizes match the file: the 44 bytes of 48 kHz 16-bit stereo PCM with
// RIFF size = file size - 8 and data size = file size - 44, and whole frames of data.
inline bool isCompleteRecording(const QByteArray& file)
{
    if (file.size() < 44 || (file.size() - 44) % 4 != 0) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(file.size());
    return file.left(44) == expectedStereoHeader(size - 8, size - 44);
}

}  // namespace vlm::testing
