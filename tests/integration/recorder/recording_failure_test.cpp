/*
 * Covers two ways a recording can be cut short, each driving a real host. In the first, the host
 * is killed partway through a recording, and the file must still be readable by sox, soxi and
 * ffprobe, with a header that claims no more data than the file holds. In the second, a small
 * tmpfs is mounted over the recordings folder and needs root. The recording must stop on its own
 * with an error event, followed by the same closing events a stop gives, and leave a finalised
 * file.
 */
#include "recording_lines.h"
#include "recording_audio.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace vlm::testing {
namespace {

// Runs a duration tool and parses its output as seconds. On failure it returns -1.0, so any
// following minimum check fails as well as the EXPECT_TRUE that prints the tool's output.
double toolSeconds(const QString& program, const QStringList& arguments)
{
    const auto output = runTool(program, arguments);
    EXPECT_TRUE(output.hasRun) << program.toStdString() << ": " << output.text.toStdString();
    return output.hasRun ? output.text.toDouble() : -1.0;
}

TEST(RecordingFailure, AHostKilledTwentySecondsIntoARecordingLeavesAPlayableFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString tone = makeMicrophoneTone(home.path());
    ASSERT_FALSE(tone.isEmpty());
    HostctlProcess host(home.path(), tone);
    ASSERT_TRUE(host.isStarted());
    host.send(call("start"));
    ASSERT_TRUE(host.waitFor([](const Json& line) { return line.value("method", "") == "start"; }, 10000));
    // Twenty seconds of wall time pass before the kill. The duration checks below only require 14
    // of them to have reached the file.
    QThread::msleep(20000);
    host.kill();

    const QStringList files = recordingFiles(home.path());
    ASSERT_EQ(files.size(), 1);
    const auto sox = runTool(QStringLiteral("sox"), {files[0], QStringLiteral("-n"), QStringLiteral("stat")});
    EXPECT_TRUE(sox.hasRun) << sox.text.toStdString();
    // soxi -D prints the duration in seconds. The ffprobe arguments below print only the format's
    // duration value, with no key or section wrappers.
    EXPECT_GE(toolSeconds(QStringLiteral("soxi"), {QStringLiteral("-D"), files[0]}), 14.0);
    EXPECT_GE(toolSeconds(QStringLiteral("ffprobe"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                           QStringLiteral("format=duration"), QStringLiteral("-of"),
                           QStringLiteral("default=noprint_wrappers=1:nokey=1"), files[0]}),
              14.0);

    // The header never claims more than the file holds, and what it claims is the tone.
    const QByteArray file = readFileBytes(files[0]);
    ASSERT_GE(file.size(), 44);
    // In the 44-byte header, offset 40 holds the data chunk size and offset 4 the RIFF size, which
    // must be data size + 36 (that is, file size - 8 when nothing is missing).
    const std::uint32_t dataSize = readUint32(file, 40);
    EXPECT_EQ(readUint32(file, 4), dataSize + 36);
    EXPECT_LE(qsizetype{dataSize}, file.size() - 44);
    const auto samples = stereoSamples(file);
    // A 16-bit stereo frame is 4 bytes, so 48000 frames is the last second at 48 kHz. For example,
    // a dataSize of 3,840,000 gives 960,000 frames, and frames 912,000 to 960,000 are analysed.
    const std::size_t claimedFrames = dataSize / 4;
    ASSERT_GE(claimedFrames, 48000u);
    // kToneAmplitude is about 0.251. A threshold of 0.1 only asks that the tone is clearly present
    // in the claimed data, not that its level is exact.
    EXPECT_GT(toneAmplitude(samples, 0, claimedFrames - 48000, claimedFrames, kToneFrequency), 0.1);
}

// A small filesystem mounted over the recordings folder for the lifetime of the object.
class FullFilesystem {
public:
    // The mount point is created first because mount needs an existing directory. The && skips the
    // mount when mkpath fails, which leaves _isMounted false.
    FullFilesystem(const QString& folder, const char* size) : _folder(QFile::encodeName(folder))
    {
        const QByteArray options = QByteArray("size=") + size;
        _isMounted = QDir().mkpath(folder) &&
                     ::mount("tmpfs", _folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~FullFilesystem()
    {
        // MNT_DETACH unmounts lazily, so the call does not fail with busy if a file on the tmpfs
        // is still open.
        if (_isMounted) {
            ::umount2(_folder.constData(), MNT_DETACH);
        }
    }
    bool isMounted() const { return _isMounted; }

private:
    QByteArray _folder;
    bool _isMounted = false;
};

TEST(RecordingFailure, AFullFilesystemStopsTheRecordingWithAnErrorAndAFinalisedFile)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs over the recordings folder needs root";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString tone = makeMicrophoneTone(home.path());
    ASSERT_FALSE(tone.isEmpty());
    // 256 KiB fill up after about 1.3 s of audio.
    FullFilesystem filesystem(recordingsFolderOf(home.path()), "256k");
    // errno still holds the result of the failed mount call, or of mkpath when that failed first.
    ASSERT_TRUE(filesystem.isMounted()) << "mount failed: " << std::strerror(errno);

    HostctlProcess host(home.path(), tone);
    ASSERT_TRUE(host.isStarted());
    // At 48 kHz 16-bit stereo, 4 s is 768,000 bytes, about three times the 262,144-byte
    // filesystem, so the write fails well inside the wait.
    for (const auto& line : {call("start"), wait(4000), call("stop"), wait(200)}) {
        host.send(line);
    }
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const auto& lines = host.lines();
    EXPECT_EQ((*replyOf(lines, "start"))["result"], true);

    const auto events = recordingEvents(lines);
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const Json& event) { return event.value("type", "") == "error"; });
    ASSERT_NE(error, events.end()) << "no error event";
    EXPECT_EQ((*error)["message"], "Recording write failed: No space left on device");
    // The recording stops by itself; the later "stop" finds it idle and adds nothing.
    ASSERT_EQ(events.end() - error, 4);
    EXPECT_EQ(*(error + 1), (Json{{"type", "state"}, {"isRecording", false}}));
    EXPECT_EQ(*(error + 2), (Json{{"type", "level"}, {"left", 0.0}, {"right", 0.0}}));
    EXPECT_EQ(*(error + 3), (Json{{"type", "filesChanged"}}));

    const QStringList files = recordingFiles(home.path());
    ASSERT_EQ(files.size(), 1);
    const QByteArray file = readFileBytes(files[0]);
    EXPECT_TRUE(isCompleteRecording(file)) << file.left(44).toHex().toStdString() << " size " << file.size();
    // More than half of the 256 KiB must be used, showing that audio was written up to near the
    // point of failure before the file was finalised.
    EXPECT_GT(file.size(), 128 * 1024);
    const auto sox = runTool(QStringLiteral("sox"), {files[0], QStringLiteral("-n"), QStringLiteral("stat")});
    EXPECT_TRUE(sox.hasRun) << sox.text.toStdString();
}

}  // namespace
}  // namespace vlm::testing
