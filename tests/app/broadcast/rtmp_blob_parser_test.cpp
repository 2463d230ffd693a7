#include "qstring_printer.h"

#include "util/rtmp_blob_parser.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

TEST(RtmpBlobParserTest, FindsServerAndKey)
{
    struct Case {
        const char* text;
        bool found;
        const char* serverUrl;
        const char* streamKey;
    };
    const Case cases[] = {
        {"", false, "", ""},
        {"   \n\t ", false, "", ""},
        {"Server: live.example.com/app\nStream key: abcd-1234-efgh", false, "", ""},
        {"http://host/app abcd-1234", false, "", ""},
        {"Server URL: rtmp://host/app\nStream Key: abcd-1234-efgh", true, "rtmp://host/app", "abcd-1234-efgh"},
        {"rtmp://host/live/stream-xyz123", true, "rtmp://host/live", "stream-xyz123"},
        {"rtmp://host/live", true, "rtmp://host/live", ""},
        {"rtmp://host", true, "rtmp://host", ""},
        {"rtmp://host//live//k9", true, "rtmp://host/live", "k9"},
        {"RTMPS://Host.Example:443/App/\nkey=Secret_1", true, "RTMPS://Host.Example:443/App/", "Secret_1"},
        {"rtmp://host/app abcd-1234", true, "rtmp://host/app", "abcd-1234"},
        {"\"rtmp://host/app\", \"x\"", true, "rtmp://host/app", ""},
        // A backup server's address before the key line is never the key.
        {"Server URL: rtmp://a.example/live\nBackup server URL: rtmp://b.example/live2?backup=1\n"
         "Stream key: live_8842_abcd",
         true, "rtmp://a.example/live", "live_8842_abcd"},
        {"rtmp://a.example/live\nrtmp://b.example/live2?backup=1\nabcdef-123", true, "rtmp://a.example/live",
         "abcdef-123"},
        // A line of words: the last key-like word of the first such line wins.
        {"rtmp://host/app\nuse key-111111 or key-222222", true, "rtmp://host/app", "key-222222"},
        {"rtmp://host/app\nstream\nabcdefghijklmnop", true, "rtmp://host/app", "abcdefghijklmnop"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const auto setup = parseRtmpBlob(QString::fromUtf8(testCase.text));
        ASSERT_EQ(setup.has_value(), testCase.found);
        if (!setup)
            continue;
        EXPECT_EQ(setup->serverUrl, QString::fromUtf8(testCase.serverUrl));
        EXPECT_EQ(setup->streamKey, QString::fromUtf8(testCase.streamKey));
    }
}

TEST(RtmpBlobParserTest, JudgesKeyCandidates)
{
    struct Case {
        const char* text;
        bool isKey;
    };
    const Case cases[] = {
        {"ab-12", false},
        {"abc-12", true},
        {"abcdefghijklmnop", true},
        {"abcdefghijklmno", false},
        {"stream", false},
        {"StreamKey", false},
        {"abc#1234", false},
        {"abc 1234", false},
        {"live?token=1&x=%20", true},
        {"rtmp://host/live2", false},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(looksLikeKey(QString::fromUtf8(testCase.text)), testCase.isKey) << testCase.text;
}

}  // namespace
}  // namespace vlm::app
