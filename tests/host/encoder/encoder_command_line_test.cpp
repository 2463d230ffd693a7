/*
 * Runs spawnEncoder against a fake encoder, made in a temporary folder, that records the arguments
 * it was started with. The recorded lines must match the exact command lines for audio-only, mono
 * and video streaming. Video runs open a loopback listener whose port appears in the second
 * input's URL. The codec chosen depends on whether the fake's encoder list offers openh264, and
 * that list is asked for only once per encoder. The publish URL is always the last argument and
 * stays one argument.
 */
#include "fake_encoder.h"

#include "broadcast/encoder/encoder_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vlm {
namespace {

using Arguments = std::vector<std::string>;

class EncoderCommandLine : public ::testing::Test {
protected:
    test::FakeEncoder makeEncoder(bool listsOpenH264 = false)
    {
        // The fake prints nothing and exits with 0.
        return test::FakeEncoder(_folder.path(), {.outputText = {}, .exitCode = 0, .listsOpenH264 = listsOpenH264});
    }

    static EncoderSettings audioSettings(const test::FakeEncoder& encoder)
    {
        EncoderSettings settings;
        settings.encoderPath = encoder.path();
        // readPublishTarget returns an optional, so value() throws and fails the test if the
        // target cannot be read.
        settings.target = readPublishTarget("rtmp://127.0.0.1/live", 1935, "k").value();
        settings.audioBitrateKbps = 128;
        return settings;
    }

    static EncoderSettings videoSettings(const test::FakeEncoder& encoder)
    {
        EncoderSettings settings = audioSettings(encoder);
        settings.isVideoEnabled = true;
        settings.videoWidth = 1280;
        settings.videoHeight = 720;
        settings.videoFps = 24;
        settings.videoBitrateKbps = 2500;
        return settings;
    }

    // Starts the encoder, waits for it to end and returns what it was started with.
    static std::optional<EncoderProcess> runToEnd(const EncoderSettings& settings)
    {
        // Waiting for the exit makes sure the fake has recorded its arguments before they are
        // read.
        std::optional<EncoderProcess> encoder = spawnEncoder(settings);
        if (encoder) {
            EXPECT_TRUE(encoder->process.waitForExit(std::chrono::seconds(10))) << "the fake encoder did not end";
        }
        return encoder;
    }

    QTemporaryDir _folder;
};

TEST_F(EncoderCommandLine, AudioOnlyLineIsExact)
{
    const test::FakeEncoder encoder = makeEncoder();
    const std::optional<EncoderProcess> process = runToEnd(audioSettings(encoder));
    ASSERT_TRUE(process);

    const Arguments expected = {
        encoder.pathText(), "-hide_banner", "-loglevel", "info", "-f", "s16le", "-ar", "48000", "-ac", "2",
        "-i", "pipe:0", "-c:a", "aac", "-b:a", "128k", "-rw_timeout", "15000000", "-f", "flv",
        "rtmp://127.0.0.1/live/k",
    };
    // The audio-only line reads 48 kHz stereo s16le from stdin and encodes AAC at the set bitrate.
    // It sends FLV with a 15-second network timeout (rw_timeout is in microseconds).
    EXPECT_EQ(encoder.recordedArguments(), expected);
    // Without video there is no listener and the port stays 0.
    EXPECT_EQ(process->loopbackPort, 0);
    EXPECT_FALSE(process->listener.isValid());
}

TEST_F(EncoderCommandLine, MonoAsksForOneOutputChannelBeforeTheAudioCodec)
{
    const test::FakeEncoder encoder = makeEncoder();
    EncoderSettings settings = audioSettings(encoder);
    settings.isStereo = false;
    settings.audioBitrateKbps = 96;
    ASSERT_TRUE(runToEnd(settings));

    // The input is still read as two channels; the "-ac 1" after the input applies to the output,
    // so the encoder does the downmix.
    const Arguments expected = {
        encoder.pathText(), "-hide_banner", "-loglevel", "info", "-f", "s16le", "-ar", "48000", "-ac", "2",
        "-i", "pipe:0", "-ac", "1", "-c:a", "aac", "-b:a", "96k", "-rw_timeout", "15000000", "-f", "flv",
        "rtmp://127.0.0.1/live/k",
    };
    EXPECT_EQ(encoder.recordedArguments(), expected);
}

TEST_F(EncoderCommandLine, VideoLineUsesTheCodecTheEncoderOffers)
{
    for (const bool listsOpenH264 : {false, true}) {
        // Each pass gets its own folder and fake, so the first pass's codec-list answer is not
        // reused for the second.
        QTemporaryDir folder;
        const test::FakeEncoder encoder(folder.path(), {.outputText = {}, .exitCode = 0, .listsOpenH264 = listsOpenH264});
        const std::optional<EncoderProcess> process = runToEnd(videoSettings(encoder));
        ASSERT_TRUE(process);
        ASSERT_GT(process->loopbackPort, 0);

        Arguments expected = {
            encoder.pathText(), "-hide_banner", "-loglevel", "info", "-f", "s16le", "-ar", "48000", "-ac", "2",
            "-i", "pipe:0", "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", "1280x720",
            "-framerate", "24", "-use_wallclock_as_timestamps", "1",
            "-i", "tcp://127.0.0.1:" + std::to_string(process->loopbackPort), "-map", "1:v:0", "-map", "0:a:0",
        };
        // When openh264 is listed it is used. Otherwise libx264 is used with the veryfast preset
        // and zerolatency tuning.
        const Arguments codec = listsOpenH264
            ? Arguments{"-c:v", "libopenh264"}
            : Arguments{"-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency"};
        expected.insert(expected.end(), codec.begin(), codec.end());
        expected.insert(expected.end(), {
            "-pix_fmt", "yuv420p", "-b:v", "2500k", "-g", "48", "-c:a", "aac", "-b:a", "128k",
            "-rw_timeout", "15000000", "-f", "flv", "rtmp://127.0.0.1/live/k",
        });
        EXPECT_EQ(encoder.recordedArguments(), expected) << "openh264 listed: " << listsOpenH264;
    }
}

TEST_F(EncoderCommandLine, VideoListenerServesOnLoopbackAtTheAnnouncedPort)
{
    const test::FakeEncoder encoder = makeEncoder();
    const std::optional<EncoderProcess> process = runToEnd(videoSettings(encoder));
    ASSERT_TRUE(process);
    ASSERT_TRUE(process->listener.isValid());

    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(process->loopbackPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(client);
}

TEST_F(EncoderCommandLine, EncoderListIsAskedForOncePerEncoder)
{
    const test::FakeEncoder encoder = makeEncoder();
    ASSERT_TRUE(runToEnd(videoSettings(encoder)));
    ASSERT_TRUE(runToEnd(videoSettings(encoder)));
    // Two video spawns with one fake must query its encoder list only once.
    EXPECT_EQ(encoder.listQueries(), 1);
}

TEST_F(EncoderCommandLine, PublishUrlIsTheLastArgument)
{
    struct Case {
        const char* serverUrl;
        int port;
        const char* streamKey;
        const char* publishUrl;
    };
    // Ports 1935 and 0 stay out of the URL. Another port goes after the host unless the server URL
    // names one already. A trailing slash is not doubled, and an empty key leaves the server URL
    // as it is.
    const Case cases[] = {
        {"rtmp://h/live", 1936, "k", "rtmp://h:1936/live/k"},
        {"rtmp://h/live", 1935, "k", "rtmp://h/live/k"},
        {"rtmp://h:2000/live", 1936, "k", "rtmp://h:2000/live/k"},
        {"rtmp://h", 1936, "k", "rtmp://h:1936/k"},
        {"rtmp://h/live/", 0, "k", "rtmp://h/live/k"},
        {"rtmp://h/live", 0, "", "rtmp://h/live"},
        // Shell syntax in a setting reaches the encoder as plain text of one argument.
        {"rtmp://h/live", 0, "k'; touch pwned; '\"$(id)\" x", "rtmp://h/live/k'; touch pwned; '\"$(id)\" x"},
    };
    const test::FakeEncoder encoder = makeEncoder();
    for (const Case& item : cases) {
        EncoderSettings settings = audioSettings(encoder);
        settings.target = readPublishTarget(item.serverUrl, item.port, item.streamKey).value();
        ASSERT_TRUE(runToEnd(settings));
        const Arguments arguments = encoder.recordedArguments();
        // 21 is the count of the audio-only line, so a key holding spaces and quotes still makes
        // exactly one argument.
        ASSERT_EQ(arguments.size(), 21u) << item.serverUrl;
        EXPECT_EQ(arguments.back(), item.publishUrl);
    }
}

}  // namespace
}  // namespace vlm
