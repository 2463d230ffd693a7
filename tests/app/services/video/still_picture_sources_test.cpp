/*
 * Tests the still-picture sources: SnapshotFrameSource fetching a picture from the local
 * VideoHttpServer, and PictureCache loading pictures from files. Snapshot sources are shared per
 * address through SnapshotFrameSources::acquire, fetched once and decoded at the size their
 * holders ask for. Fetches beyond the body cap, redirects to another host, non-pictures and
 * pictures claiming huge sizes end unavailable. PictureCache answers a null picture until its
 * decode lands, then follows later changes to the file.
 */
#include "services/video/picture_cache.h"
#include "services/video/snapshot_frame_source.h"

#include "video_http_server.h"

#include "support/claimed_size_pictures.h"
#include "support/resident_memory.h"
#include "support/wait_until.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

// Saves a picture of one solid colour, so any pixel of a scaled copy can be checked against it;
// returns whether the save worked.
bool writePicture(const QString& path, QSize size, QColor colour, const char* format = "PNG")
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path, format);
}

class SnapshotFrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(root.path()));
        // 640 × 360 has the 16:9 shape of the boxes the tests ask for, so scaled results come out
        // at exact sizes.
        ASSERT_TRUE(writePicture(root.filePath(QStringLiteral("still.jpg")), QSize(640, 360), Qt::red, "JPG"));
    }

    QTemporaryDir root;
    test::VideoHttpServer server;
};

TEST_F(SnapshotFrameSourceTest, APictureIsFetchedOnceAndDecodedNoLargerThanItsHolderNeeds)
{
    const QString address = server.url(QStringLiteral("/still.jpg"));
    const std::shared_ptr<SnapshotFrameSource> source = SnapshotFrameSources::acquire(address);
    const int holder = 0;
    source->setDecodeSize(&holder, QSize(160, 90));
    EXPECT_EQ(source->status(), SnapshotFrameSource::Status::loading);
    // 160 × 90 is an exact quarter of 640 × 360, so this size shows the decode shrank to the
    // holder's box.
    ASSERT_TRUE(test::waitUntil([&]() { return source->status() == SnapshotFrameSource::Status::ready; }, 10000));
    EXPECT_EQ(source->picture().size(), QSize(160, 90));
    const QColor centre = source->picture().pixel(80, 45);
    // Bounds rather than equality allow for JPEG colour loss around pure red.
    EXPECT_GT(centre.red(), 240);
    EXPECT_LT(centre.green(), 20);

    // A second holder shares it; a larger box decodes the kept bytes again without a fetch.
    const std::shared_ptr<SnapshotFrameSource> again = SnapshotFrameSources::acquire(address);
    EXPECT_EQ(again, source);
    const int larger = 0;
    // With two holders the larger box, 320 × 180, wins and is decoded again from the kept bytes.
    again->setDecodeSize(&larger, QSize(320, 180));
    ASSERT_TRUE(test::waitUntil([&]() { return source->picture().size() == QSize(320, 180); }, 5000));
    // Pumping 2.5 s leaves room for any late refetch before the request count is read.
    test::pumpEvents(2500);
    EXPECT_EQ(server.requestsFor("/still.jpg"), 1);
}

TEST_F(SnapshotFrameSourceTest, AFetchBeyondTheViewersLimitsIsUnavailable)
{
    QFile huge(root.filePath(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // resize pads the file with zeros, giving a body one byte over kMaxBodyBytes without writing
    // it out.
    ASSERT_TRUE(huge.resize(SnapshotFrameSource::kMaxBodyBytes + 1));
    huge.close();
    const QString elsewhere = server.url(QStringLiteral("/still.jpg"), QStringLiteral("localhost"));
    const QString sameHost = server.url(QStringLiteral("/still.jpg"));
    struct Case {
        const char* name;
        QString address;
        SnapshotFrameSource::Status expected;
    };
    const std::vector<Case> cases{
        {"missing", server.url(QStringLiteral("/missing.jpg")), SnapshotFrameSource::Status::unavailable},
        {"body over the cap", server.url(QStringLiteral("/huge.jpg")), SnapshotFrameSource::Status::unavailable},
        {"redirect to another host", server.url(QStringLiteral("/redirect?to=") + elsewhere),
         SnapshotFrameSource::Status::unavailable},
        {"redirect on the same host", server.url(QStringLiteral("/redirect?to=") + sameHost),
         SnapshotFrameSource::Status::ready},
        {"not a picture", server.url(QStringLiteral("/video_http_server.py")), SnapshotFrameSource::Status::unavailable},
    };
    // The cases need only the address, so the script can be copied in after they are built; it is
    // a real file the server sends that is not a picture.
    QFile::copy(QStringLiteral(VELMORANT_SOURCE_DIR "/tests/app/services/video/video_http_server.py"),
                root.filePath(QStringLiteral("video_http_server.py")));
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        SnapshotFrameSource source(testCase.address);
        ASSERT_TRUE(test::waitUntil([&]() { return source.status() != SnapshotFrameSource::Status::loading; }, 10000));
        EXPECT_EQ(source.status(), testCase.expected);
        EXPECT_EQ(source.picture().isNull(), testCase.expected != SnapshotFrameSource::Status::ready);
    }
    // The off-host redirect also names /still.jpg, so a single request shows it was never
    // followed.
    EXPECT_EQ(server.requestsFor("/still.jpg"), 1) << "only the same-host redirect was followed";
}

TEST_F(SnapshotFrameSourceTest, ASnapshotOrFileClaimingAHugePictureIsRefusedUndecoded)
{
    namespace claimed = test::claimed_size;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {"progressive JPEG 46000 square", claimed::jpeg(QSize(46000, 46000), true)},
        {"baseline JPEG 30000 square", claimed::jpeg(QSize(30000, 30000), false)},
        {"PNG 50000 square", claimed::png(QSize(50000, 50000))},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        // The .picture name gives no hint of the format.
        const QString name = QStringLiteral("claimed%1.picture").arg(index);
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(cases[index].bytes), cases[index].bytes.size());
        file.close();
        // The probe spans both the HTTP fetch and the file decodes below, so neither may allocate
        // for the claimed size.
        const test::ResidentMemoryPeak memory;
        ASSERT_TRUE(memory.isMeasuring());
        SnapshotFrameSource source(server.url(QLatin1Char('/') + name));
        ASSERT_TRUE(test::waitUntil([&]() { return source.status() != SnapshotFrameSource::Status::loading; }, 10000));
        EXPECT_EQ(source.status(), SnapshotFrameSource::Status::unavailable);
        // The same picture picked as a file for a logo or an overlay; the cache decodes in turn,
        // so once a real picture after it shows, the claimed one has had its chance.
        PictureCache files;
        const QSize box(320, 180);
        const QString real = root.filePath(QStringLiteral("still.jpg"));
        files.picture(file.fileName(), box);
        files.picture(real, box);
        ASSERT_TRUE(test::waitUntil([&]() { return !files.picture(real, box).isNull(); }, 10000));
        EXPECT_TRUE(files.picture(file.fileName(), box).isNull());
        EXPECT_LT(memory.growthKiB(), 50 * 1024);
    }
}

TEST(PictureCacheTest, APictureFollowsItsFileAndKeepsThePreviousOneMeanwhile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slot.png"));
    ASSERT_TRUE(writePicture(path, QSize(400, 300), Qt::blue));
    PictureCache cache;
    const QSize box(100, 50);
    EXPECT_TRUE(cache.picture(path, box).isNull());
    ASSERT_TRUE(test::waitUntil([&]() { return !cache.picture(path, box).isNull(); }));
    const QImage blue = cache.picture(path, box);
    // Covers the box, keeps its shape, no larger.
    EXPECT_EQ(blue.size(), QSize(100, 75));
    EXPECT_EQ(QColor(blue.pixel(50, 37)), QColor(Qt::blue));

    // A new file under the same path: the old picture stays until the new one is decoded.
    test::pumpEvents(20);
    ASSERT_TRUE(writePicture(path + QStringLiteral(".new"), QSize(400, 300), Qt::green));
    ASSERT_TRUE(QFile::remove(path));
    // QFile::rename does not replace an existing file, hence the remove just before.
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".new"), path));
    // The same cacheKey shows the cache still hands back the very blue image, neither a null nor a
    // fresh decode.
    EXPECT_EQ(cache.picture(path, box).cacheKey(), blue.cacheKey());
    // The cache looks at the file again only every kRecheckMs, so the wait allows one interval
    // plus time to decode.
    ASSERT_TRUE(test::waitUntil([&]() { return QColor(cache.picture(path, box).pixel(50, 37)) == QColor(Qt::green); },
                                PictureCache::kRecheckMs + 3000));

    // Gone or unreadable: a null picture, never a crash.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(test::waitUntil([&]() { return cache.picture(path, box).isNull(); }, PictureCache::kRecheckMs + 3000));
    const QString garbage = folder.filePath(QStringLiteral("garbage.png"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG not really");
    file.close();
    cache.picture(garbage, box);
    test::pumpEvents(300);
    // Bytes under a .png name that are not a picture are answered with a null picture.
    EXPECT_TRUE(cache.picture(garbage, box).isNull());
}

}  // namespace
}  // namespace vlm::app
