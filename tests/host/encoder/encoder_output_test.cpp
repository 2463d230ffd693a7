#include "broadcast/encoder/encoder_line_splitter.h"
#include "broadcast/encoder/encoder_output_line.h"
#include "broadcast/encoder/encoder_output_reader.h"
#include "broadcast/publish/secret_mask.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace vlm {
namespace {

struct LineCase {
    const char* line;
    bool showsConnection;
    int bitrateKbps;
    std::int64_t outputBytes;
    const char* severity;
    bool isCodecUnavailable;
};

// Lines as ffmpeg 5.1 writes them, and a few shaped to reach each rule.
TEST(EncoderOutputLine, ReadsWhatEachLineSays)
{
    const LineCase cases[] = {
        {"Output #0, flv, to 'rtmp://127.0.0.1/live/k':", true, 0, 0, "INFO", false},
        {"frame=   25 fps= 24 q=0.0 size=      59kB time=00:00:01.04 bitrate= 464.9kbits/s speed=1.01x    ",
         true, 464, 59 * 1024, "", false},
        {"frame=   24 fps= 24 q=0.0 size=     512KiB time=00:00:01.00 bitrate= 838.9kbits/s", true, 838, 524288, "", false},
        {"size=       1kB time=00:00:00.47 bitrate=  13.4kbits/s speed=0.93x    ", true, 13, 1024, "", false},
        {"size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A    ", true, 0, 0, "", false},
        // Beginning with "size=" makes a progress line even without a time.
        {"size=    2048kB", false, 0, 2048 * 1024, "", false},
        {"size=N/A time=00:00:01.00 bitrate=N/A", true, 0, 0, "", false},
        // What the encoder prints as it ends, killed or dropped by the server: the last progress
        // line (its size is the total) and the summary. Its frame counts feed nothing.
        {"frame=   48 fps= 30 q=19.0 Lsize=      51kB time=00:00:01.60 bitrate= 259.9kbits/s speed=   1x    ", true,
         259, 51 * 1024, "", false},
        {"frame=  300 fps= 30 q=19.0 size=     400kB time=00:00:10.00 bitrate= 327.7kbits/s dup=0 drop=8386336 speed=   1x",
         true, 327, 400 * 1024, "", false},
        {"video:34kB audio:14kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 5.851454%", false, 0, 0,
         "INFO", false},
        {"Exiting normally, received signal 15.", false, 0, 0, "INFO", false},
        {"bitrate=-5 size=-3", false, 0, 0, "INFO", false},
        {"  Stream #0:0: Audio: pcm_s16le, 48000 Hz, stereo, s16, 1536 kb/s", false, 0, 0, "INFO", false},
        {"Input #0, s16le, from 'pipe:0':", false, 0, 0, "INFO", false},
        {"[tcp @ 0x564a46998dc0] Connection to tcp://127.0.0.1:1?tcp_nodelay=0 failed: Connection refused",
         false, 0, 0, "ERROR", false},
        {"[rtmp @ 0x564a46998600] Cannot open connection tcp://127.0.0.1:1?tcp_nodelay=0", false, 0, 0, "ERROR", false},
        {"rtmp://127.0.0.1:1/live/SECRETKEY: Connection refused", false, 0, 0, "ERROR", false},
        {"Failed to connect", false, 0, 0, "ERROR", false},
        {"Server returned 403 Forbidden", false, 0, 0, "ERROR", false},
        {"Operation not permitted", false, 0, 0, "ERROR", false},
        {"rtmp://h/live/k: I/O error", false, 0, 0, "ERROR", false},
        {"av_interleaved_write_frame(): Input/output error", false, 0, 0, "ERROR", false},
        {"No route to host", false, 0, 0, "ERROR", false},
        {"Error opening output file rtmp://h/live/k.", false, 0, 0, "ERROR", false},
        {"av_interleaved_write_frame(): Broken pipe", false, 0, 0, "ERROR", false},
        {"Error writing trailer of rtmp://h/live/k: Broken pipe", false, 0, 0, "ERROR", false},
        {"Conversion failed!", false, 0, 0, "ERROR", false},
        {"Unknown encoder 'libopenh264'", false, 0, 0, "ERROR", true},
        // An error phrase wins over progress: the line is logged.
        {"frame=1 time=00:00:01.00 bitrate= 99.0kbits/s Connection refused", true, 99, 0, "ERROR", false},
        // Matching is case-sensitive.
        {"connection refused", false, 0, 0, "INFO", false},
        {"output #0", false, 0, 0, "INFO", false},
        // "time=" without a blank before it is progress, but not a sign of connection.
        {"xtime=00:00:01", false, 0, 0, "", false},
    };
    for (const LineCase& item : cases) {
        const EncoderOutputLine result = analyseEncoderLine(item.line);
        EXPECT_EQ(result.showsConnection, item.showsConnection) << item.line;
        EXPECT_EQ(result.bitrateKbps, item.bitrateKbps) << item.line;
        EXPECT_EQ(result.outputBytes, item.outputBytes) << item.line;
        EXPECT_EQ(result.logSeverity(), item.severity) << item.line;
        EXPECT_EQ(result.isCodecUnavailable, item.isCodecUnavailable) << item.line;
    }
}

TEST(EncoderOutputLine, HugeNumbersSaturate)
{
    const EncoderOutputLine result = analyseEncoderLine("size=99999999999999999999999kB bitrate=99999999999999kbits/s");
    EXPECT_EQ(result.outputBytes, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(result.bitrateKbps, std::numeric_limits<int>::max());
}

TEST(EncoderLineSplitter, CutsAtEveryLineEndAndSkipsEmptyLines)
{
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"a\r\nb\n"}, {"a", "b"}},
        {{"frame=1\rframe=2\r", "Output #0\n"}, {"frame=1", "frame=2", "Output #0"}},
        {{"\n\r\n\r"}, {}},
        {{"par", "tial", " line\nnext"}, {"partial line"}},
        {{"no end"}, {}},
    };
    for (const auto& [pieces, expected] : cases) {
        EncoderLineSplitter splitter;
        std::vector<std::string> lines;
        for (const std::string& piece : pieces) {
            for (std::string& line : splitter.append(piece))
                lines.push_back(std::move(line));
        }
        EXPECT_EQ(lines, expected) << ::testing::PrintToString(pieces);
    }
}

TEST(EncoderLineSplitter, EndlessLineIsDroppedAndTheNextLineStillCounts)
{
    EncoderLineSplitter splitter;
    const std::string chunk(4096, 'x');
    for (std::size_t written = 0; written <= EncoderLineSplitter::maximumLineBytes * 2; written += chunk.size())
        EXPECT_TRUE(splitter.append(chunk).empty());
    EXPECT_LE(splitter.pending().size(), EncoderLineSplitter::maximumLineBytes);
    EXPECT_EQ(splitter.append("tail\nConversion failed!\n"), (std::vector<std::string>{"Conversion failed!"}));
}

TEST(EncoderOutputReader, LongLineOverSeveralReadsIsOneLineAndTheUnendedTailIsDropped)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const std::string longLine = std::string(2990, 'a') + " time=0000";
    std::thread writer([&] {
        for (std::size_t offset = 0; offset < longLine.size(); offset += 1000) {
            const std::string piece = longLine.substr(offset, 1000);
            [[maybe_unused]] const auto written = ::write(ends[1], piece.data(), piece.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        const std::string rest = "\r\nlast\nunended";
        [[maybe_unused]] const auto written = ::write(ends[1], rest.data(), rest.size());
        ::close(ends[1]);
    });

    std::atomic<bool> stopRequested = false;
    std::vector<std::string> lines;
    readEncoderOutput(ends[0], stopRequested, [&](std::string_view line) { lines.emplace_back(line); });
    writer.join();
    ::close(ends[0]);
    EXPECT_EQ(lines, (std::vector<std::string>{longLine, "last"}));
}

TEST(EncoderOutputReader, StopRequestedBeforeStartReadsNothing)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::write(ends[1], "line\n", 5), 5);
    std::atomic<bool> stopRequested = true;
    int calls = 0;
    readEncoderOutput(ends[0], stopRequested, [&](std::string_view) { ++calls; });
    EXPECT_EQ(calls, 0);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(SecretMask, KeepsKeysAndPasswordsOutOfTexts)
{
    struct Case {
        const char* serverUrl;
        const char* streamKey;
        const char* text;
        const char* masked;
    };
    const Case cases[] = {
        {"rtmp://127.0.0.1:1/live", "SECRETKEY", "rtmp://127.0.0.1:1/live/SECRETKEY: Connection refused",
         "rtmp://127.0.0.1:1/live/****: Connection refused"},
        {"rtmp://h/live", "k3y", "Output #0, flv, to 'rtmp://h/live/k3y': k3yk3y", "Output #0, flv, to 'rtmp://h/live/****': ********"},
        {"rtmp://u:S3CRETPW@127.0.0.1:1/live", "", "rtmp://u:S3CRETPW@127.0.0.1:1/live: Connection refused",
         "rtmp://****@127.0.0.1:1/live: Connection refused"},
        // The password is masked wherever it shows, not only inside a URL.
        {"rtmp://u:S3CRETPW@h/live", "", "auth failed for S3CRETPW", "auth failed for ****"},
        // Any URL's user information is masked, even one this session did not give.
        {"rtmp://h/live", "", "redirect to rtmp://other:pw@elsewhere/app", "redirect to rtmp://****@elsewhere/app"},
        // A key that holds another secret is masked whole.
        {"rtmp://u:abc@h/live", "abcdef", "key abcdef pw abc", "key **** pw ****"},
        {"rtmp://h/live", "", "nothing secret here", "nothing secret here"},
        {"rtmp://h/live", "", "mail user@example.org, path a://b", "mail user@example.org, path a://b"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(SecretMask(item.serverUrl, item.streamKey).apply(item.text), item.masked) << item.text;
}

TEST(SecretMask, PhrasesAreFoundInTheUnmaskedLine)
{
    // A key that spells an error phrase hides it from the masked text, not from the analysis.
    const std::string line = "rtmp://h/live/Broken pipe-key: Server returned 404";
    const EncoderOutputLine result = analyseEncoderLine(line);
    EXPECT_TRUE(result.isError);
    EXPECT_EQ(SecretMask("rtmp://h/live", "Broken pipe-key").apply(line), "rtmp://h/live/****: Server returned 404");
}

}  // namespace
}  // namespace vlm
