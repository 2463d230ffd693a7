#include "recorder/recording_meter.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace vlm {
namespace {

constexpr std::size_t kBlockFrames = 480;

// Blocks of stereo silence with single peaks placed in them.
class BlockFeed {
public:
    void peak(int block, int channel, std::int16_t value) { _peaks.push_back({block, channel, value}); }

    void feed(RecordingMeter& meter, int blocks)
    {
        for (int count = 0; count < blocks; ++count, ++_block) {
            std::vector<std::int16_t> samples(kBlockFrames * 2, 0);
            for (const Peak& peak : _peaks) {
                if (peak.block == _block)
                    samples[100 * 2 + peak.channel] = peak.value;
            }
            meter.measure(samples.data(), samples.size());
        }
    }

private:
    struct Peak {
        int block;
        int channel;
        std::int16_t value;
    };
    std::vector<Peak> _peaks;
    int _block = 0;
};

std::string levelText(double left, double right)
{
    return "level " + std::to_string(left) + " " + std::to_string(right);
}

std::string describe(const RecorderEventRecord& record)
{
    if (record.kind == RecorderEventKind::elapsed)
        return "elapsed " + std::to_string(record.seconds);
    return levelText(record.left, record.right);
}

std::vector<std::string> describe(const std::vector<RecorderEventRecord>& records)
{
    std::vector<std::string> texts;
    for (const RecorderEventRecord& record : records)
        texts.push_back(describe(record));
    return texts;
}

TEST(RecordingMeter, ReportsEachSecondAndThePeaksOfEachTenthOfASecond)
{
    DrainSignal renderReports([] {});
    RecordingMeter meter(renderReports);
    BlockFeed feed;
    feed.peak(3, 0, 16384);
    feed.peak(15, 1, -32768);
    feed.peak(19, 0, 8192);
    // The last block of a period counts in it; the next block starts the next one.
    feed.peak(29, 1, 4096);
    feed.peak(30, 0, 4096);
    feed.feed(meter, 31);
    EXPECT_EQ(describe(meter.take()), (std::vector<std::string>{
                                          "elapsed 0",
                                          levelText(0.5, 0.0),
                                          levelText(0.25, 1.0),
                                          levelText(0.0, 0.125),
                                      }));

    // A second passes at 48000 frames: its report comes before that block's level.
    feed.feed(meter, 69);
    const std::vector<RecorderEventRecord> records = meter.take();
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(describe(records[0]), levelText(0.125, 0.0));
    EXPECT_EQ(describe(records[6]), "elapsed 1");
    EXPECT_EQ(records[7].kind, RecorderEventKind::level);

    // The next recording counts from zero.
    meter.restart();
    feed.feed(meter, 10);
    EXPECT_EQ(describe(meter.take()),
              (std::vector<std::string>{"elapsed 0", levelText(0.0, 0.0)}));
}

// The engine's own reports wake the UI thread every tenth of a second and that drain takes the
// meter's reports too; the meter asks for a wake-up only when a whole period passed without one.
TEST(RecordingMeter, WakesTheUiThreadOnlyWhenALevelWaitedAWholePeriod)
{
    int drains = 0;
    DrainSignal renderReports([&drains] { ++drains; });
    RecordingMeter meter(renderReports);
    BlockFeed feed;
    const auto render = [&meter, &feed](int blocks) {
        std::thread thread([&] { feed.feed(meter, blocks); });
        thread.join();
    };

    render(10);
    test::pumpEvents(50);
    EXPECT_EQ(drains, 0);

    render(10);
    EXPECT_TRUE(test::waitUntil([&drains] { return drains == 1; }));
    EXPECT_EQ(meter.take().size(), 3u);

    // A take starts the count again.
    render(10);
    test::pumpEvents(50);
    EXPECT_EQ(drains, 1);
    EXPECT_EQ(meter.take().size(), 1u);
}

}  // namespace
}  // namespace vlm
