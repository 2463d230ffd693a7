/*
 * Helpers for checking WAV output in tests. They read a file's current bytes, decode a
 * little-endian 32-bit field, build the 44-byte header expected for given size fields, and run an
 * external command-line reader so its view of a file can be compared.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vlm::testing {

// The bytes of a file as they are on disk now.
inline QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened reads as empty, just like an empty file.
        return {};
    }
    return file.readAll();
}

inline std::uint32_t readUint32(const QByteArray& bytes, int offset)
{
    std::uint32_t value = 0;
    // Bytes are folded in from the highest offset down, so the first byte is the least
    // significant: 10 00 00 00 reads as 16.
    for (int index = 3; index >= 0; --index) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(offset + index));
    }
    return value;
}

// The 44-byte header of 16-bit stereo 48 kHz PCM, written out by hand.
inline QByteArray expectedStereoHeader(std::uint32_t riffSize, std::uint32_t dataSize)
{
    QByteArray header = QByteArray::fromHex("52494646"
                                            "00000000"
                                            "57415645"
                                            "666d7420"
                                            "10000000"
                                            "0100"
                                            "0200"
                                            "80bb0000"
                                            "00ee0200"
                                            "0400"
                                            "1000"
                                            "64617461"
                                            "00000000");
    // Offsets 4 and 40 receive riffSize and dataSize in little-endian order, lowest byte first.
    for (int index = 0; index < 4; ++index) {
        header[4 + index] = static_cast<char>((riffSize >> (8 * index)) & 0xFF);
        header[40 + index] = static_cast<char>((dataSize >> (8 * index)) & 0xFF);
    }
    return header;
}

struct ToolOutput {
    bool hasRun = false;
    QString text;
};

// Runs an external reader (soxi, ffprobe) and returns its standard output.
inline ToolOutput runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A missing program, a run longer than 20 seconds, a crash and a non-zero exit all count as
    // not run; the error output is then returned for the failure message.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {false, QString::fromUtf8(process.readAllStandardError())};
    }
    // Output is trimmed so that single values compare directly with strings such as 48000.
    return {true, QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

}  // namespace vlm::testing
