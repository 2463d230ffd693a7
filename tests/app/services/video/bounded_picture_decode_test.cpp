/*
 * Checks that BoundedPictureDecode refuses pictures whose headers claim too many pixels before
 * allocating for them, yet still decodes ordinary pictures at the requested box. The claimed_size
 * fixtures supply JPEG and PNG headers naming huge sizes, and the resident-memory probe confirms
 * each refusal stayed cheap. isAllowedSize is pinned at the exact edges of its limits.
 */
#include "services/video/bounded_picture_decode.h"

#include "support/claimed_size_pictures.h"
#include "support/resident_memory.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

namespace claimed = test::claimed_size;

// Reads only the header through QImageReader, giving the size the bytes claim without decoding any
// pixels; unreadable bytes give an invalid QSize.
QSize headerSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

TEST(BoundedPictureDecode, APictureClaimingTooManyPixelsIsRefusedWithoutDecoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize claimed;
    };
    // The 6404 square case keeps each side under 8192 but claims 41,011,216 pixels, so only the
    // area limit refuses it; the 8193 × 64 PNG trips only the side limit.
    const std::vector<Case> cases{
        {"progressive JPEG 46000 square", claimed::jpeg(QSize(46000, 46000), true), QSize(46000, 46000)},
        {"baseline JPEG 46000 square", claimed::jpeg(QSize(46000, 46000), false), QSize(46000, 46000)},
        {"progressive JPEG 30000 square", claimed::jpeg(QSize(30000, 30000), true), QSize(30000, 30000)},
        {"baseline JPEG 30000 square", claimed::jpeg(QSize(30000, 30000), false), QSize(30000, 30000)},
        {"progressive JPEG 9000 square", claimed::jpeg(QSize(9000, 9000), true), QSize(9000, 9000)},
        {"baseline JPEG 9000 square", claimed::jpeg(QSize(9000, 9000), false), QSize(9000, 9000)},
        {"progressive JPEG of 41 million pixels", claimed::jpeg(QSize(6404, 6404), true), QSize(6404, 6404)},
        {"PNG 50000 square", claimed::png(QSize(50000, 50000)), QSize(50000, 50000)},
        {"PNG one pixel too wide", claimed::png(QSize(8193, 64)), QSize(8193, 64)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The fixture must really claim the size, or the refusal would prove nothing.
        ASSERT_EQ(headerSize(row.bytes), row.claimed);
        const test::ResidentMemoryPeak memory;
        ASSERT_TRUE(memory.isMeasuring());
        EXPECT_TRUE(BoundedPictureDecode::fromBytes(row.bytes, QSize(320, 180)).isNull());
        // A full RGB32 decode of a 46000 square would need over 8 GB, so growth under 50 MiB shows
        // nothing was allocated for the claimed size.
        EXPECT_LT(memory.growthKiB(), 50 * 1024);
    }
}

TEST(BoundedPictureDecode, TheLimitsHoldAtTheirEdges)
{
    struct Case {
        QSize size;
        bool isAllowed;
    };
    // The rows pin a side limit of 8192 and an area limit between 39,993,344 pixels (8192 × 4882,
    // allowed) and 40,001,536 (8192 × 4883, refused); 6324 square (39,992,976) passes while 6325
    // square (40,005,625) fails.
    const std::vector<Case> cases{
        {QSize(1920, 1080), true},   {QSize(8192, 4882), true},  {QSize(8192, 4883), false},
        {QSize(8193, 16), false},    {QSize(16, 8193), false},   {QSize(6324, 6324), true},
        {QSize(6325, 6325), false},  {QSize(0, 0), false},       {QSize(-1, -1), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.size.width() << " x " << row.size.height());
        EXPECT_EQ(BoundedPictureDecode::isAllowedSize(row.size), row.isAllowed);
    }
}

TEST(BoundedPictureDecode, AFullHdPictureStillShows)
{
    const QImage picture = BoundedPictureDecode::fromBytes(claimed::realJpeg(QSize(1920, 1080)), QSize(320, 180));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(320, 180));
    // An empty QSize asks for no scaling, so the picture comes back at its full 1920 × 1080.
    const QImage whole = BoundedPictureDecode::fromBytes(claimed::realJpeg(QSize(1920, 1080)), QSize());
    EXPECT_EQ(whole.size(), QSize(1920, 1080));
}

}  // namespace
}  // namespace vlm::app
