/*
 * Tests when a held motion JPEG source is marked silent. A ProgramFrameHolds object is given the
 * set of uses to hold through holdExactly, and frameOf(url) is polled with waitUntil while a
 * QElapsedTimer measures the gaps. Both tests expect silence about 3 seconds after the last
 * picture, or after the hold began if no picture ever came. A later picture clears it, and so does
 * releasing and holding the source again.
 */
#include "views/program/program_frame_holds.h"

#include "app/services/mjpeg/scripted_mjpeg_server.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

using Status = SourceFrame::Status;
using vlm::test::waitUntil;

// Builds a single motion JPEG use at 320 by 180, with the URL in both DrawnSource string fields.
ProgramFrameHolds::Use motionJpegUse(const QString& url)
{
    return {DrawnSource{DrawnSource::Kind::motionJpeg, url, url}, QSize(320, 180), true};
}

// Returns the number that SyntheticFramePattern finds in the picture; an empty optional never
// equals a number, so the waits below keep polling.
std::optional<int> shownNumber(const SourceFrame& frame)
{
    return SyntheticFramePattern::readFrameNumber(frame.picture);
}

TEST(ProgramFrameHolds, AStreamWithoutANewPictureFor3SecondsIsSilentUntilItsNextPicture)
{
    // Frame 0, then a body that says nothing: it fails after 5 s, and the next attempt streams frame 1.
    vlm::test::ScriptedServer server;
    ASSERT_TRUE(server.start(QStringLiteral("stall"), 2));
    const QString url = server.url();
    ProgramFrameHolds holds;
    QElapsedTimer clock;
    clock.start();
    holds.holdExactly({motionJpegUse(url)});
    // The clock starts just before the hold, so firstPicture also covers connecting and the first
    // decode.
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(holds.frameOf(url)) == 100; }, 5000));
    const qint64 firstPicture = clock.elapsed();
    EXPECT_FALSE(holds.frameOf(url).isSilent);

    ASSERT_TRUE(waitUntil([&]() { return holds.frameOf(url).isSilent; }, 5000));
    // Silence is timed from the last picture, not from the hold: 3000 ms, give or take 400.
    EXPECT_NEAR(double(clock.elapsed() - firstPicture), 3000.0, 400.0);
    // Silent, but its connection still stands: the last picture stays under the mark.
    EXPECT_EQ(holds.frameOf(url).status, Status::picture);

    // Once the stalled body fails, the status flips to failed and the last picture is dropped, but
    // the silence stays.
    ASSERT_TRUE(waitUntil([&]() { return holds.frameOf(url).status == Status::failed; }, 4000));
    EXPECT_TRUE(holds.frameOf(url).picture.isNull());
    EXPECT_TRUE(holds.frameOf(url).isSilent);

    // Only a new picture clears silence; the next connection's frame reads 101.
    ASSERT_TRUE(waitUntil([&]() { return shownNumber(holds.frameOf(url)) == 101; }, 5000));
    EXPECT_FALSE(holds.frameOf(url).isSilent);
}

TEST(ProgramFrameHolds, AStreamThatNeverAnswersIsSilent3SecondsAfterItIsHeld)
{
    // Nothing is expected to answer on this loopback port, so the connection fails quickly.
    const QString url = QStringLiteral("http://127.0.0.1:9/dead.mjpeg");
    ProgramFrameHolds holds;
    QElapsedTimer clock;
    clock.start();
    holds.holdExactly({motionJpegUse(url)});
    // The failure comes well within 2 s, yet the source is not silent yet: a failure alone does
    // not make it silent.
    ASSERT_TRUE(waitUntil([&]() { return holds.frameOf(url).status == Status::failed; }, 2000));
    EXPECT_FALSE(holds.frameOf(url).isSilent);
    ASSERT_TRUE(waitUntil([&]() { return holds.frameOf(url).isSilent; }, 5000));
    // With no picture ever shown, the 3 s are counted from the holdExactly call.
    EXPECT_NEAR(double(clock.elapsed()), 3000.0, 400.0);
    // Let go and held again: a new count.
    holds.holdExactly({});
    holds.holdExactly({motionJpegUse(url)});
    EXPECT_FALSE(holds.frameOf(url).isSilent);
}

}  // namespace
}  // namespace vlm::app::test
