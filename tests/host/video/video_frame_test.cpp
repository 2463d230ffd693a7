/*
 * Exercises RGBA pictures and the single-picture slots that hand them to a sender. The VideoFrame
 * factories either return a shared frame holding exactly one picture of an allowed size or an
 * empty pointer. A VideoFrameSlot of a fixed size accepts only frames of that size and keeps just
 * the newest one. Its take() waits for a pending frame until a deadline, or until stop is set and
 * wakeAll is called.
 */
#include "broadcast/video/video_frame.h"
#include "broadcast/video/video_frame_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace vlm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Builds width x height pixels of four bytes each (red, green, blue and an opaque 255), so 32 x 16
// gives 2048 bytes.
std::vector<std::uint8_t> solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::vector<std::uint8_t> bytes;
    for (int pixel = 0; pixel < width * height; ++pixel)
        bytes.insert(bytes.end(), {red, green, blue, 255});
    return bytes;
}

TEST(VideoFrame, KeepsTheExactBytesOfOnePicture)
{
    const std::vector<std::uint8_t> red = solid(32, 16, 255, 0, 0);
    const SharedVideoFrame frame = VideoFrame::copyOf(red, 32, 16);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 32);
    EXPECT_EQ(frame->height(), 16);
    EXPECT_TRUE(std::ranges::equal(frame->bytes(), red));
}

TEST(VideoFrame, RefusesBytesThatAreNotOnePictureOfAnAllowedSize)
{
    std::vector<std::uint8_t> bytes = solid(32, 16, 1, 2, 3);
    // One byte short of 32 x 16 x 4.
    EXPECT_FALSE(VideoFrame::copyOf(std::span(bytes).first(bytes.size() - 1), 32, 16));
    // The 2048 bytes are twice what 16 x 16 needs, and a longer buffer is refused just like a
    // shorter one.
    EXPECT_FALSE(VideoFrame::copyOf(bytes, 16, 16));
    // 33 is odd, so the size itself is refused.
    EXPECT_FALSE(VideoFrame::copyOf(bytes, 16, 32 + 1));
    EXPECT_FALSE(VideoFrame::copyOf({}, 0, 0));
    // The byte count fits 15 x 16 exactly, but the odd width is still refused.
    EXPECT_FALSE(VideoFrame::adopt(std::vector<std::uint8_t>(15 * 16 * 4), 15, 16));
    EXPECT_FALSE(VideoFrame::black(100000, 720));
}

TEST(VideoFrame, APictureInsideAMessageIsKeptInPlaceOnlyWhenItsBytesAreThere)
{
    struct Case {
        const char* what;
        std::size_t offset;
        std::size_t available;
        int width;
        int height;
        bool isKept;
    };
    // Each message is 40 header bytes, the 2048-byte picture and 8 trailing bytes, 2096 bytes in
    // all; offset and available say where the picture is claimed to lie.
    constexpr std::size_t kHeader = 40;
    constexpr std::size_t kPicture = 32 * 16 * 4;
    // Offset 49 plus 2048 bytes ends at 2097, one past the message, and offset 2097 starts past
    // its end, so both are refused. Extra bytes after the picture are allowed, and only the first
    // picture is kept.
    const std::vector<Case> cases{
        {"exactly one picture", kHeader, kPicture, 32, 16, true},
        {"more than one picture: the first is kept", kHeader, kPicture + 8, 32, 16, true},
        {"one byte short", kHeader, kPicture - 1, 32, 16, false},
        {"a size the encoder refuses", kHeader, kPicture, 15, 16, false},
        {"a list said to run past the message", kHeader + 9, kPicture, 32, 16, false},
        {"an offset past the message", kHeader + kPicture + 9, 0, 32, 16, false},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.what);
        std::vector<std::uint8_t> message(kHeader, 0xee);
        const std::vector<std::uint8_t> picture = solid(32, 16, 4, 5, 6);
        message.insert(message.end(), picture.begin(), picture.end());
        message.resize(message.size() + 8, 0xee);
        // Taken before the message is moved in, so the frame's data pointer can be compared with
        // it to show the picture was adopted in place, not copied.
        const std::uint8_t* pictureStart = message.data() + kHeader;
        const SharedVideoFrame frame =
            VideoFrame::adoptFirst(std::move(message), check.offset, check.available, check.width, check.height);
        ASSERT_EQ(static_cast<bool>(frame), check.isKept);
        if (!frame)
            continue;
        EXPECT_EQ(frame->bytes().data(), pictureStart);
        EXPECT_TRUE(std::ranges::equal(frame->bytes(), picture));
    }
}

TEST(VideoFrame, BlackIsAllZeroBytes)
{
    const SharedVideoFrame frame = VideoFrame::black(64, 36);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->bytes().size(), std::size_t{64 * 36 * 4});
    EXPECT_TRUE(std::all_of(frame->bytes().begin(), frame->bytes().end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(VideoFrameSlot, OneFrameServesEverySlotOfItsSizeWithoutACopy)
{
    VideoFrameSlot first(32, 16);
    VideoFrameSlot second(32, 16);
    VideoFrameSlot transposed(16, 32);
    const SharedVideoFrame frame = VideoFrame::adopt(solid(32, 16, 9, 8, 7), 32, 16);
    // take only reads stop, so a const flag that stays false is enough here.
    const std::atomic<bool> stop = false;

    EXPECT_TRUE(first.offer(frame));
    EXPECT_TRUE(second.offer(frame));
    EXPECT_FALSE(transposed.offer(frame));

    // A deadline of now returns at once with whatever is pending, and with nothing when no frame
    // was accepted.
    const SharedVideoFrame takenFirst = first.take(Clock::now(), stop);
    const SharedVideoFrame takenSecond = second.take(Clock::now(), stop);
    ASSERT_TRUE(takenFirst && takenSecond);
    EXPECT_EQ(takenFirst->bytes().data(), takenSecond->bytes().data());
    EXPECT_FALSE(transposed.take(Clock::now(), stop));
}

TEST(VideoFrameSlot, KeepsOnlyTheNewestPictureOfItsSize)
{
    VideoFrameSlot slot(32, 16);
    const std::atomic<bool> stop = false;
    const SharedVideoFrame red = VideoFrame::adopt(solid(32, 16, 255, 0, 0), 32, 16);
    const SharedVideoFrame green = VideoFrame::adopt(solid(32, 16, 0, 255, 0), 32, 16);
    const SharedVideoFrame otherSize = VideoFrame::adopt(solid(16, 32, 0, 0, 255), 16, 32);

    ASSERT_TRUE(slot.offer(red));
    ASSERT_TRUE(slot.offer(green));
    EXPECT_FALSE(slot.offer(otherSize));
    EXPECT_FALSE(slot.offer(nullptr));
    // Only the two accepted offers are counted; the wrong size and the null frame are not.
    EXPECT_EQ(slot.offeredCount(), 2U);

    // No queue: the picture that was replaced before the sender came is never served.
    EXPECT_EQ(slot.take(Clock::now(), stop), green);
    // Taken pictures are not pending any more.
    EXPECT_FALSE(slot.take(Clock::now() + 20ms, stop));
}

TEST(VideoFrameSlot, AWaitingSenderWakesForANewPictureAtOnce)
{
    VideoFrameSlot slot(32, 16);
    const std::atomic<bool> stop = false;
    const SharedVideoFrame frame = VideoFrame::adopt(solid(32, 16, 1, 1, 1), 32, 16);
    SharedVideoFrame taken;
    Clock::duration waited{};
    std::thread sender([&] {
        const Clock::time_point start = Clock::now();
        taken = slot.take(start + 5s, stop);
        waited = Clock::now() - start;
    });
    // The sleep lets the sender block in take before the offer arrives; a wait under 1 s against a
    // 5 s deadline shows that the offer woke it rather than the timeout.
    std::this_thread::sleep_for(50ms);
    slot.offer(frame);
    sender.join();
    EXPECT_EQ(taken, frame);
    EXPECT_LT(waited, 1s);
}

TEST(VideoFrameSlot, WakeAllEndsAWaitOnceStopIsSet)
{
    VideoFrameSlot slot(32, 16);
    std::atomic<bool> stop = false;
    // Starts non-null so that an empty result proves take itself returned nothing.
    SharedVideoFrame taken = VideoFrame::black(32, 16);
    Clock::duration waited{};
    std::thread sender([&] {
        const Clock::time_point start = Clock::now();
        taken = slot.take(start + 5s, stop);
        waited = Clock::now() - start;
    });
    std::this_thread::sleep_for(50ms);
    // stop is set before wakeAll so that the woken sender sees it and gives up instead of waiting
    // again.
    stop = true;
    slot.wakeAll();
    sender.join();
    EXPECT_FALSE(taken);
    EXPECT_LT(waited, 1s);
}

}  // namespace
}  // namespace vlm
