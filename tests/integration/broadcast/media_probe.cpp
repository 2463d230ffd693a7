/*
 * Runs external media tools through runTool to check audio in tests: ffprobe reads the codec and
 * sample rate of the first audio stream, ffmpeg and sox together measure loudness inside a
 * frequency band, and sox synthesizes a sine tone. Each function returns empty, or false, when its
 * tool fails, so a caller sees any tool failure as a failed check.
 */
#include "media_probe.h"
#include "tool_run.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace vlm::test {

namespace {

// One limit shared by every tool run in this file.
constexpr int kMediaToolTimeoutMs = 60000;

}  // namespace

std::optional<AudioStreamInfo> probeAudioStream(const QString& path)
{
    // With noprint_wrappers the output is plain key=value lines, such as "codec_name=aac" and
    // "sample_rate=48000".
    const std::optional<QByteArray> output = runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
         QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,sample_rate"), QStringLiteral("-of"),
         QStringLiteral("default=noprint_wrappers=1"), path},
        kMediaToolTimeoutMs);
    if (!output)
        return std::nullopt;
    AudioStreamInfo info;
    for (const QByteArray& line : output->split('\n')) {
        // 11 and 12 are the lengths of "codec_name=" and "sample_rate=", so mid keeps only the
        // value.
        if (line.startsWith("codec_name="))
            info.codecName = QString::fromUtf8(line.mid(11));
        else if (line.startsWith("sample_rate="))
            info.sampleRate = line.mid(12).toInt();
    }
    // No codec line means the file has no audio stream, so the result is empty even though ffprobe
    // succeeded.
    if (info.codecName.isEmpty())
        return std::nullopt;
    return info;
}

std::optional<double> bandLevel(const QString& path, int lowHz, int highHz)
{
    // The directory and the decoded file in it are removed when this goes out of scope, after
    // measuring.
    QTemporaryDir directory;
    const QString decoded = directory.filePath(QStringLiteral("decoded.wav"));
    // "-ac 1" mixes down to one channel so sox measures a single signal; "-y" overwrites any file
    // already there.
    if (!runTool(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), path,
                  QStringLiteral("-ac"), QStringLiteral("1"), decoded},
                 kMediaToolTimeoutMs))
        return std::nullopt;
    // The transition band keeps a narrow band from under-reading.
    const std::optional<QByteArray> statistics = runTool(
        QStringLiteral("sox"),
        {decoded, QStringLiteral("-n"), QStringLiteral("sinc"), QStringLiteral("-t"), QStringLiteral("50"),
         QStringLiteral("%1-%2").arg(lowHz).arg(highHz), QStringLiteral("stat")},
        kMediaToolTimeoutMs, ToolOutput::error);
    // sox stat prints its figures on standard error, which is why the error output is requested.
    if (!statistics)
        return std::nullopt;
    // Takes the number on the "RMS amplitude:" line of the stat report; no such line gives empty.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)")).match(QString::fromUtf8(*statistics));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

bool writeTone(const QString& path, int frequencyHz, int seconds)
{
    // "-n" as input means no input file, and synth generates the signal: writeTone(p, 1000, 3)
    // makes 3 s of a 1 kHz sine, stereo, 16-bit, 48 kHz.
    return runTool(QStringLiteral("sox"),
                   {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                    QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                    QString::number(seconds), QStringLiteral("sine"), QString::number(frequencyHz)},
                   kMediaToolTimeoutMs)
        .has_value();
}

}  // namespace vlm::test
