#pragma once

#include <QString>

#include <optional>

namespace vlm::test {

// The first audio stream of a media file as ffprobe reads it; empty when it cannot.
struct AudioStreamInfo {
    QString codecName;
    int sampleRate = 0;
};
std::optional<AudioStreamInfo> probeAudioStream(const QString& path);

// RMS amplitude (full scale 1.0) of the file's sound within lowHz..highHz, decoded back with
// ffmpeg and measured with sox; empty when either tool fails.
std::optional<double> bandLevel(const QString& path, int lowHz, int highHz);

// A stereo 48 kHz WAV file holding a sine tone.
bool writeTone(const QString& path, int frequencyHz, int seconds);

}  // namespace vlm::test
