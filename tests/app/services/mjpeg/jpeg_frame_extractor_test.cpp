/*
 * Feeds JpegFrameExtractor chunks of a byte stream and checks which whole pictures each addChunk
 * call returns, each running from start marker FFD8 to end marker FFD9. Cases cover markers split
 * across chunk boundaries, stray bytes and markers, a cap on an unfinished picture, a cap on the
 * bytes before a picture, and reset.
 */
#include "services/mjpeg/jpeg_frame_extractor.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// A minimal picture of start marker, fill bytes and end marker, so its length is size + 4.
QByteArray jpeg(char fill, int size)
{
    return QByteArray::fromHex("ffd8") + QByteArray(size, fill) + QByteArray::fromHex("ffd9");
}

// Wraps a picture as one part of a multipart stream, in the same layout parseMultipartBody reads.
QByteArray part(const QByteArray& picture)
{
    return "--velmorantframe\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(picture.size()) +
           "\r\n\r\n" + picture + "\r\n";
}

struct ChunkCase {
    const char* name;
    QList<QByteArray> chunks;
    // The pictures each chunk completes.
    QList<QList<QByteArray>> expected;
};

TEST(JpegFrameExtractor, CutsPicturesAcrossChunkBoundaries)
{
    const QByteArray a = jpeg('a', 40), b = jpeg('b', 50), c = jpeg('c', 60);
    const QByteArray stream = "\r\n" + part(a) + part(b) + part(c);
    const qsizetype cInStream = stream.indexOf(c);
    // The first cut falls 30 bytes into c, so chunk one completes a and b and chunk two completes
    // c. In the split-marker cases, an FF ending one chunk joins the D8 or D9 that opens the next.
    const ChunkCase cases[] = {
        {"two whole pictures and half of a third",
         {stream.left(cInStream + 30), stream.mid(cInStream + 30)},
         {{a, b}, {c}}},
        {"start marker split across chunks",
         {"junk" + QByteArray(1, char(0xFF)), a.mid(1)},
         {{}, {a}}},
        {"end marker split across chunks", {a.left(a.size() - 1), a.right(1)}, {{}, {a}}},
        {"one byte at a time ends each picture on its last byte", {}, {}},
        {"an end marker before any start marker is ignored",
         {QByteArray::fromHex("ffd9") + a},
         {{a}}},
        {"a lone D8 after a dropped chunk is not a start", {"x", QByteArray::fromHex("d8") + "abc" + QByteArray::fromHex("ffd9")}, {{}, {}}},
    };
    for (const ChunkCase& chunkCase : cases) {
        SCOPED_TRACE(chunkCase.name);
        JpegFrameExtractor extractor;
        QList<QByteArray> chunks = chunkCase.chunks;
        QList<QList<QByteArray>> expected = chunkCase.expected;
        // The case with no chunks is built here: part(b) is fed one byte per chunk, and every
        // chunk is expected empty except the one holding b's last byte.
        if (chunks.isEmpty()) {
            for (char byte : part(b))
                chunks.append(QByteArray(1, byte));
            for (qsizetype index = 0; index < chunks.size(); ++index)
                expected.append(QList<QByteArray>{});
            // The part header is 66 bytes and b is 54, so b's last byte and its only non-empty
            // result fall on chunk 119.
            expected[part(b).indexOf(b) + b.size() - 1] = {b};
        }
        for (qsizetype index = 0; index < chunks.size(); ++index)
            EXPECT_EQ(extractor.addChunk(chunks[index]), expected[index]) << "chunk " << index;
    }
}

TEST(JpegFrameExtractor, KeepsAnUnfinishedPictureUpToTheCapThenDropsIt)
{
    // A cap of 1000 bytes on a picture still open.
    JpegFrameExtractor extractor(1000);
    EXPECT_TRUE(extractor.addChunk("header" + QByteArray::fromHex("ffd8") + QByteArray(500, 'x')).isEmpty());
    EXPECT_FALSE(extractor.overflowed());
    // Counting starts at the start marker: the 6 header bytes are skipped, leaving 2 marker bytes
    // plus 500 fill bytes.
    EXPECT_EQ(extractor.bufferedBytes(), 502);
    // Another 600 bytes would bring the open picture to 1102, past 1000, so it is dropped, the
    // buffer emptied and overflowed set.
    EXPECT_TRUE(extractor.addChunk(QByteArray(600, 'x')).isEmpty());
    EXPECT_TRUE(extractor.overflowed());
    EXPECT_EQ(extractor.bufferedBytes(), 0);
    // After the drop the next whole picture comes through.
    const QByteArray next = jpeg('n', 10);
    EXPECT_EQ(extractor.addChunk(next), QList<QByteArray>{next});
    // overflowed reads false again after a call that drops nothing.
    EXPECT_FALSE(extractor.overflowed());
}

TEST(JpegFrameExtractor, APartHeadPast8KiBIsAnOverflowWhereverTheChunksBreak)
{
    const qsizetype cap = JpegFrameExtractor::kMaxPartHeadBytes;
    const QByteArray picture = jpeg('p', 100);
    struct Case {
        const char* name;
        // Bytes that come before the picture, and the chunk size they arrive in.
        qsizetype headBytes;
        qsizetype chunkBytes;
        bool overflows;
    };
    // The picture is 104 bytes. A chunk of head plus 102 ends two bytes short, so the picture
    // completes in a second call after the head count is settled. Chunks of 7 spread the head over
    // many calls, so the count must carry across calls.
    const Case cases[] = {
        {"at the cap in one chunk", cap, cap + 102, false},
        {"at the cap in small chunks", cap, 7, false},
        {"one past the cap in one chunk", cap + 1, cap + 103, true},
        {"one past the cap in small chunks", cap + 1, 7, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        JpegFrameExtractor extractor;
        const QByteArray stream = QByteArray(testCase.headBytes, 'h') + picture;
        QList<QByteArray> pictures;
        bool overflowed = false;
        for (qsizetype at = 0; at < stream.size(); at += testCase.chunkBytes) {
            pictures += extractor.addChunk(stream.mid(at, testCase.chunkBytes));
            // overflowed is sampled after every call, since a later call may clear it.
            overflowed = overflowed || extractor.overflowed();
        }
        EXPECT_EQ(overflowed, testCase.overflows);
        EXPECT_EQ(pictures, testCase.overflows ? QList<QByteArray>{} : QList<QByteArray>{picture});
    }
    // The count starts again after each picture: heads just under the cap between pictures pass.
    JpegFrameExtractor extractor;
    const QByteArray head(cap, 'h');
    // Two heads of exactly cap bytes in one chunk both pass, so the count is not summed across
    // pictures.
    EXPECT_EQ(extractor.addChunk(head + picture + head + picture), (QList<QByteArray>{picture, picture}));
    EXPECT_FALSE(extractor.overflowed());
}

TEST(JpegFrameExtractor, ResetForgetsAHalfPicture)
{
    JpegFrameExtractor extractor;
    extractor.addChunk(QByteArray::fromHex("ffd8") + "half");
    extractor.reset();
    // After reset the buffered start is gone, so the end marker has no start to close and yields
    // nothing.
    EXPECT_TRUE(extractor.addChunk("rest" + QByteArray::fromHex("ffd9")).isEmpty());
}

}  // namespace
}  // namespace vlm::app
