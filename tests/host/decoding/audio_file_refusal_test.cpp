/*
 * Checks that the audio reader and the clip loader both refuse inputs they must not decode, and
 * that a refusal leaves no partial result. A fixture folder holds a real 48 kHz stereo WAV made
 * with sox, plus broken, foreign, overlong and oddly addressed paths built with ffmpeg and raw
 * byte writes. Every path goes through one helper that checks readAudioFile and loadPcmClip
 * together. A second test listens with a local TCP server and checks that URLs, and a playlist
 * that names the server, never open a connection to it.
 */
#include "audio/decoding/audio_file_reader.h"
#include "audio/decoding/pcm_clip_loader.h"
#include "fixture_folder.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace vlm {
namespace {

using test::FixtureFolder;

void expectRefused(const std::string& path)
{
    // Every field starts non-empty, so the checks below show that a failed read resets sampleRate,
    // channels and samples instead of leaving them as they were.
    DecodedAudio decoded;
    decoded.sampleRate = 1;
    decoded.channels = 1;
    decoded.samples = {1, 2};
    EXPECT_FALSE(readAudioFile(path, decoded));
    EXPECT_TRUE(decoded.samples.empty());
    EXPECT_EQ(decoded.sampleRate, 0u);
    EXPECT_EQ(decoded.channels, 0u);
    // Both entry points get the same path, so neither may accept what the other refuses.
    EXPECT_EQ(loadPcmClip(path), nullptr);
}

class RefusedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.run("sox", {"-n", "-r", "48000", "-c", "2", "tone.wav", "synth", "0.5", "sine", "440"}))
            << folder.lastError().toStdString();
        // A loadable file next to the refused ones shows that each refusal is about its path.
        ASSERT_NE(loadPcmClip(folder.path("tone.wav")), nullptr);
    }

    FixtureFolder folder;
};

TEST_F(RefusedFiles, BrokenOrForeignFilesGiveNoClip)
{
    ASSERT_TRUE(folder.run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2", "-c:a",
                                      "libmp3lame", "tone.mp3"}))
        << folder.lastError().toStdString();
    ASSERT_TRUE(folder.run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:d=1", "-c:v",
                                      "libx264", "-preset", "ultrafast", "silent.mp4"}))
        << folder.lastError().toStdString();
    // 3 h 1 min at 1 kHz: small on disk, but past the longest clip the studio holds.
    ASSERT_TRUE(folder.run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=1000:cl=mono", "-t", "10860",
                                      "-c:a", "flac", "long.flac"}))
        << folder.lastError().toStdString();
    // The same rate, one minute long, loads: the refusal above is about length alone.
    ASSERT_TRUE(folder.run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=1000:cl=mono", "-t", "60", "-c:a",
                                      "flac", "minute.flac"}))
        << folder.lastError().toStdString();
    // A 60 s source at 1 kHz is 60000 frames; at 48 kHz it becomes 60 x 48000 = 2880000 frames,
    // which the next check expects.
    const auto minute = loadPcmClip(folder.path("minute.flac"));
    ASSERT_NE(minute, nullptr);
    EXPECT_EQ(minute->frames, 60 * 48000);
    ASSERT_TRUE(folder.writeBytes("empty.wav", {}));
    // The first 100 bytes of a valid MP3 keep its start but end before a whole frame can be
    // decoded.
    ASSERT_TRUE(folder.writeBytes("header_only.mp3", folder.readBytes("tone.mp3").left(100)));
    ASSERT_TRUE(folder.writeBytes("text.mp3", "This is a set list, not a song.\nTrack 1\nTrack 2\n"));
    // A directory that carries an audio file name, so only its kind, not its extension, can make
    // it fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.path("folder.wav"))));

    const std::string tone = folder.path("tone.wav");
    const struct {
        const char* description;
        std::string path;
    } cases[] = {
        {"empty file", folder.path("empty.wav")},
        {"mp3 cut inside its first frame", folder.path("header_only.mp3")},
        {"text named .mp3", folder.path("text.mp3")},
        {"video without sound", folder.path("silent.mp4")},
        {"longer than the longest clip", folder.path("long.flac")},
        {"missing file", folder.path("missing.wav")},
        {"directory", folder.path("folder.wav")},
        {"empty path", ""},
        {"relative path", "tone.wav"},
        {"file URL", "file://" + tone},
        {"file: prefix", "file:" + tone},
        {"NUL inside the path", tone + std::string("\0.mp3", 5)},
    };
    // Relative names resolve against the current directory. In the fixture folder "tone.wav" names
    // a real, loadable file, so its refusal can only come from the path being relative. The NUL
    // case likewise reads as the tone file up to its NUL byte.
    const QString previousDirectory = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.path("")));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.description);
        expectRefused(row.path);
    }
    // Restored after the loop; expectRefused uses only non-fatal checks, so a failing row still
    // reaches this line.
    QDir::setCurrent(previousDirectory);
}

TEST_F(RefusedFiles, NetworkAddressesAreNeverContacted)
{
    QTcpServer server;
    // Listens on a port the system picks, on the loopback address. No code here accepts
    // connections, so any client connection stays pending for waitForNewConnection to see.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = QString("http://127.0.0.1:%1/").arg(server.serverPort());
    // A local playlist is a regular file, but its segment lives on the server.
    const QString playlist
        = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + base + "segment.ts\n#EXT-X-ENDLIST\n";
    // The playlist itself exists on disk, so refusing it shows that the reader does not follow the
    // segment address written inside it.
    ASSERT_TRUE(folder.writeBytes("list.m3u8", playlist.toUtf8()));

    const std::string cases[] = {
        (base + "tone.wav").toStdString(),
        ("https://127.0.0.1:" + QString::number(server.serverPort()) + "/tone.wav").toStdString(),
        folder.path("list.m3u8"),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        expectRefused(path);
        // Waits up to 300 ms for a pending connection; a connection made at any point during
        // expectRefused would already be queued and make this return true.
        EXPECT_FALSE(server.waitForNewConnection(300)) << "the decoder connected to the server";
    }
}

}  // namespace
}  // namespace vlm
