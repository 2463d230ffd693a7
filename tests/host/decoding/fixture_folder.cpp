/*
 * Implements the test fixture folder: a QTemporaryDir that sox, ffmpeg and direct byte writes fill
 * with sound files, with helpers that turn names into paths inside it. run starts a program in
 * that folder and keeps its error text in _lastError for the next assertion's failure message.
 * decodeWithFfmpeg asks ffprobe for the first audio stream's rate and channel count, then takes
 * its raw 16-bit samples from ffmpeg.
 */
#include "fixture_folder.h"

#include <QFile>
#include <QProcess>

#include <cstring>

namespace vlm::test {

FixtureFolder::FixtureFolder() = default;

bool FixtureFolder::isValid() const
{
    return _folder.isValid();
}

std::string FixtureFolder::path(const QString& name) const
{
    return _folder.filePath(name).toStdString();
}

bool FixtureFolder::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Relative output names given to sox or ffmpeg land inside the temporary folder.
    process.setWorkingDirectory(_folder.path());
    process.start(program, arguments);
    // Waits up to three minutes; it also returns false when the program never starts, and
    // errorString holds the reason in both cases.
    if (!process.waitForFinished(180000)) {
        _lastError = program + ": " + process.errorString();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        _lastError = program + " " + arguments.join(' ') + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

const QString& FixtureFolder::lastError() const
{
    return _lastError;
}

bool FixtureFolder::writeBytes(const QString& name, const QByteArray& bytes) const
{
    QFile file(_folder.filePath(name));
    // A short write counts as failure, as does a failed open; truncating first means a rewrite
    // never keeps old trailing bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray FixtureFolder::readBytes(const QString& name) const
{
    QFile file(_folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool FixtureFolder::decodeWithFfmpeg(const QString& name, NativeDecode& decoded)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=sample_rate,channels",
                            "-of", "default=noprint_wrappers=1", _folder.filePath(name)});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return false;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        // mid skips the 12 characters of "sample_rate=" here and the 9 of "channels=" below,
        // leaving only the number.
        if (line.startsWith("sample_rate="))
            decoded.sampleRate = line.mid(12).toInt();
        else if (line.startsWith("channels="))
            decoded.channels = line.mid(9).toInt();
    }
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", _folder.filePath(name), "-map", "0:a:0", "-f", "s16le", "-"});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return false;
    decoded.samples = samplesFromBytes(ffmpeg.readAllStandardOutput());
    // Success also needs a positive rate and channel count in decoded.
    return decoded.sampleRate > 0 && decoded.channels > 0;
}

std::vector<std::int16_t> samplesFromBytes(const QByteArray& bytes)
{
    // An odd trailing byte is dropped; the bytes are copied in host byte order.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

}  // namespace vlm::test
