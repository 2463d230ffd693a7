#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace vlm::test {

// A temporary folder in which the tests make their sound files with sox and ffmpeg.
class FixtureFolder {
public:
    FixtureFolder();

    bool isValid() const;
    std::string path(const QString& name) const;

    // Runs a program to completion; false (with its error output kept) when it cannot start
    // or exits with a non-zero code.
    bool run(const QString& program, const QStringList& arguments);
    const QString& lastError() const;

    bool writeBytes(const QString& name, const QByteArray& bytes) const;
    QByteArray readBytes(const QString& name) const;

    // The first audio stream decoded by the ffmpeg program, 16-bit at its own rate and
    // channel count.
    struct NativeDecode {
        std::vector<std::int16_t> samples;
        int sampleRate = 0;
        int channels = 0;
    };
    bool decodeWithFfmpeg(const QString& name, NativeDecode& decoded);

private:
    QTemporaryDir _folder;
    QString _lastError;
};

std::vector<std::int16_t> samplesFromBytes(const QByteArray& bytes);

}  // namespace vlm::test
