#include "media_probe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace vlm::test {

namespace {

std::optional<QByteArray> run(const QString& program, const QStringList& arguments, bool wantErrorOutput = false)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return wantErrorOutput ? process.readAllStandardError() : process.readAllStandardOutput();
}

}  // namespace

std::optional<AudioStreamInfo> probeAudioStream(const QString& path)
{
    const std::optional<QByteArray> output =
        run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                        QStringLiteral("a:0"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,sample_rate"), QStringLiteral("-of"),
                                        QStringLiteral("default=noprint_wrappers=1"), path});
    if (!output)
        return std::nullopt;
    AudioStreamInfo info;
    for (const QByteArray& line : output->split('\n')) {
        if (line.startsWith("codec_name="))
            info.codecName = QString::fromUtf8(line.mid(11));
        else if (line.startsWith("sample_rate="))
            info.sampleRate = line.mid(12).toInt();
    }
    if (info.codecName.isEmpty())
        return std::nullopt;
    return info;
}

std::optional<double> bandLevel(const QString& path, int lowHz, int highHz)
{
    QTemporaryDir directory;
    const QString decoded = directory.filePath(QStringLiteral("decoded.wav"));
    if (!run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                        QStringLiteral("-i"), path, QStringLiteral("-ac"), QStringLiteral("1"), decoded}))
        return std::nullopt;
    // The transition band keeps a narrow band from under-reading.
    const std::optional<QByteArray> statistics = run(
        QStringLiteral("sox"),
        {decoded, QStringLiteral("-n"), QStringLiteral("sinc"), QStringLiteral("-t"), QStringLiteral("50"),
         QStringLiteral("%1-%2").arg(lowHz).arg(highHz), QStringLiteral("stat")},
        true);
    if (!statistics)
        return std::nullopt;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)")).match(QString::fromUtf8(*statistics));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

bool writeTone(const QString& path, int frequencyHz, int seconds)
{
    return run(QStringLiteral("sox"),
               {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
                QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
                QString::number(seconds), QStringLiteral("sine"), QString::number(frequencyHz)})
        .has_value();
}

}  // namespace vlm::test
