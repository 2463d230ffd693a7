#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace vlm::test {

// The null device's output file (raw s16le stereo 48 kHz), read while the host appends to it.
class OutputDump {
public:
    static constexpr double kRate = 48000.0;

    explicit OutputDump(QString path) : _path(std::move(path)) {}

    const QString& path() const { return _path; }
    // Frames written so far.
    qint64 frames() const;
    // Left-channel samples of [first, first + count), as far as they exist.
    std::vector<std::int16_t> left(qint64 first, qint64 count) const;

private:
    QString _path;
};

// Amplitude (full scale 1.0) of the sine at `frequency` in the samples, by the Goertzel algorithm.
double toneAmplitude(const std::vector<std::int16_t>& samples, double frequency);
double decibels(double ratio);

// A 48 kHz stereo sine WAV, the same on both channels.
bool writeToneWav(const QString& path, double seconds, double frequency, double amplitude = 0.25);

}  // namespace vlm::test
