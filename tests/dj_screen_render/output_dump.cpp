/*
 * Reads the null audio device's raw output file, measures tones in it and writes the tone files
 * the DJ tests play. A frame is 4 bytes, two 16-bit little-endian samples, so frame counts and
 * offsets are byte sizes divided or multiplied by 4, and left() keeps only the first sample of
 * each frame. toneAmplitude runs the Goertzel recurrence over those samples at the output rate,
 * and writeToneWav produces a matching 48 kHz stereo 16-bit PCM WAV.
 */
#include "output_dump.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vlm::test {

qint64 OutputDump::frames() const
{
    // Integer division drops a partly written last frame while the host is still appending.
    return QFileInfo(_path).size() / 4;
}

std::vector<std::int16_t> OutputDump::left(qint64 first, qint64 count) const
{
    std::vector<std::int16_t> samples;
    QFile file(_path);
    // A failed open or seek gives an empty vector, which toneAmplitude reads as amplitude 0.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(first * 4))
        return samples;
    const QByteArray bytes = file.read(count * 4);
    // Past the end of the file fewer bytes come back; only whole frames are kept.
    const qint64 available = bytes.size() / 4;
    samples.reserve(static_cast<std::size_t>(available));
    for (qint64 frame = 0; frame < available; ++frame) {
        const auto low = static_cast<quint8>(bytes[frame * 4]);
        const auto high = static_cast<quint8>(bytes[frame * 4 + 1]);
        // Bytes are made unsigned first so the low byte is not sign-extended; 0x34 then 0xFF gives
        // 0xFF34, which the int16 cast reads as -204.
        samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
    }
    return samples;
}

double toneAmplitude(const std::vector<std::int16_t>& samples, double frequency)
{
    if (samples.empty())
        return 0.0;
    // For 440 Hz at 48 kHz this is 2cos(0.0576), about 1.9967.
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / OutputDump::kRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const std::int16_t sample : samples) {
        const double current = sample / 32768.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Squared magnitude of the bin from the last two states, clamped against a tiny negative from
    // rounding; 2·sqrt/N turns it into the sine's peak, so a steady tone of amplitude 0.25
    // measures about 0.25.
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

double decibels(double ratio)
{
    // The 1e-12 floor turns a zero ratio into -240 dB instead of negative infinity.
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

bool writeToneWav(const QString& path, double seconds, double frequency, double amplitude)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Truncates; 60 seconds gives 2,880,000 frames and 11,520,000 data bytes.
    const auto frames = static_cast<quint32>(48000 * seconds);
    const quint32 dataBytes = frames * 4;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts all that follows it: 36 bytes of WAVE tag, fmt chunk and data header,
    // plus the samples.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk: 16 bytes long, PCM, 2 channels, 48000 Hz, 192000 bytes per second, 4-byte frames,
    // 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(2) << quint32(48000) << quint32(48000 * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 frame = 0; frame < frames; ++frame) {
        const auto sample =
            static_cast<qint16>(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * frequency * frame / 48000.0)));
        out << sample << sample;
    }
    return out.status() == QDataStream::Ok;
}

}  // namespace vlm::test
