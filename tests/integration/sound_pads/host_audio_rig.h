#pragma once

#include "platform/audio_bridge.h"
#include "platform/memory_preferences.h"
#include "support/finish_task.h"
#include "support/in_process_hosts.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace vlm::test {

// The real audio host in this process on the null device, its output appended to a dump
// file, and the application's audio bridge to it.
class HostAudioRig : public ::testing::Test {
protected:
    static constexpr int kRate = 48000;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dumpPath = folder.filePath(QStringLiteral("out.raw"));
        _dump.emplace("VELMORANT_NULL_OUT", dumpPath.toStdString());
        _noMicrophone.emplace("VELMORANT_NULL_MIC", std::nullopt);
        hosts.start();
        bridge = std::make_unique<app::AudioBridge>(&hosts.appMessenger(), true);
    }

    void TearDown() override
    {
        bridge.reset();
        hosts.stop();
    }

    // Frames written to the dump so far.
    qint64 dumpFrames() const { return QFileInfo(dumpPath).size() / 4; }

    // The left channel of the dump from a frame on, as samples of -1..1.
    std::vector<double> dumpFrom(qint64 frame) const
    {
        QFile file(dumpPath);
        std::vector<double> left;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(frame * 4))
            return left;
        const QByteArray bytes = file.readAll();
        const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
        for (qsizetype index = 0; index + 1 < bytes.size() / 2; index += 2)
            left.push_back(samples[index] / 32768.0);
        return left;
    }

    // A 48 kHz 16-bit stereo WAV of the signal at each frame.
    QString writeWav(const QString& name, qint64 frames, const std::function<double(qint64)>& signal) const
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const quint32 dataBytes = static_cast<quint32>(frames * 4);
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(36 + dataBytes);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(2) << quint32(kRate) << quint32(kRate * 4) << quint16(4) << quint16(16);
        out.writeRawData("data", 4);
        out << dataBytes;
        for (qint64 frame = 0; frame < frames; ++frame) {
            const auto sample = static_cast<qint16>(std::lround(std::clamp(signal(frame), -1.0, 1.0) * 32767));
            out << sample << sample;
        }
        return path;
    }

    QString writeTone(const QString& name, double seconds, double frequency, double amplitude) const
    {
        return writeWav(name, static_cast<qint64>(seconds * kRate), [=](qint64 frame) {
            return amplitude * std::sin(2 * M_PI * frequency * static_cast<double>(frame) / kRate);
        });
    }

    // Lets the event loop run for a while, as a user would wait.
    static void wait(int milliseconds) { pumpEvents(milliseconds); }

    static double rms(const std::vector<double>& samples, std::size_t from, std::size_t count)
    {
        double sum = 0;
        const std::size_t end = std::min(samples.size(), from + count);
        for (std::size_t index = from; index < end; ++index)
            sum += samples[index] * samples[index];
        return end > from ? std::sqrt(sum / static_cast<double>(end - from)) : 0.0;
    }

    // The first frame at or after `from` whose magnitude passes the threshold.
    static std::optional<std::size_t> firstLoud(const std::vector<double>& samples, std::size_t from, double threshold)
    {
        for (std::size_t index = from; index < samples.size(); ++index) {
            if (std::fabs(samples[index]) > threshold)
                return index;
        }
        return std::nullopt;
    }

    QTemporaryDir folder;
    QString dumpPath;
    InProcessHosts hosts;
    std::unique_ptr<app::AudioBridge> bridge;
    app::MemoryPreferences preferences;

private:
    std::optional<ScopedEnvironment> _dump;
    std::optional<ScopedEnvironment> _noMicrophone;
};

}  // namespace vlm::test
