/*
 * Tests how appendCameraLogLine folds repeated log lines. The helper logged turns each entry into
 * a CameraLogLine and appends it to a list under a limit. It then reduces the kept lines to text,
 * count and wall time for comparison. The cases check that repeats from one source within a minute
 * of the first fold into one line, which moves to the newest position. Other sources or texts stay
 * apart, and the limit drops the oldest line.
 */
#include "viewmodels/camera/camera_log_line.h"

#include <gtest/gtest.h>

namespace vlm::app {
namespace {

struct Logged {
    const char* text;
    const char* source;
    std::int64_t atMs;
};

struct Kept {
    std::string text;
    int count;
    std::int64_t atWallMs;

    bool operator==(const Kept&) const = default;
};

// Each entry's wall time is its atMs plus 1,000,000, so the expected atWallMs values read as
// 1'000'000 + atMs. The default limit of 40 keeps every small case whole.
std::vector<Kept> logged(const std::vector<Logged>& entries, std::size_t limit = 40)
{
    std::vector<CameraLogLine> lines;
    for (const Logged& entry : entries) {
        CameraLogLine line(entry.text);
        line.source = entry.source;
        line.firstAtMs = entry.atMs;
        line.atWallMs = 1'000'000 + entry.atMs;
        appendCameraLogLine(lines, line, limit);
    }
    std::vector<Kept> kept;
    for (const CameraLogLine& line : lines)
        kept.push_back({line.text, line.count, line.atWallMs});
    return kept;
}

TEST(CameraLogLine, RepeatsOfOneCauseFromOneSourceWithinAMinuteFold)
{
    // In the third case, 59,999 ms is still within a minute of the first entry at 0 and folds to
    // count 2. 60,000 ms is not, so it starts a new line with count 1.
    const struct {
        const char* label;
        std::vector<Logged> entries;
        std::vector<Kept> oldestFirst;
    } cases[] = {
        {"a repeat folds and takes the newest time", {{"A", "", 0}, {"A", "", 500}},
         {{"A", 2, 1'000'500}}},
        {"the same text from two sources stays apart", {{"A", "10.0.0.5", 0}, {"A", "10.0.0.6", 1}},
         {{"A", 1, 1'000'000}, {"A", 1, 1'000'001}}},
        {"a minute after the first it starts again", {{"A", "", 0}, {"A", "", 59'999}, {"A", "", 60'000}},
         {{"A", 2, 1'059'999}, {"A", 1, 1'060'000}}},
        {"a folded line becomes the newest", {{"A", "", 0}, {"B", "", 10}, {"A", "", 20}},
         {{"B", 1, 1'000'010}, {"A", 2, 1'000'020}}},
        {"different texts never fold", {{"A", "", 0}, {"B", "", 0}}, {{"A", 1, 1'000'000}, {"B", 1, 1'000'000}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(logged(testCase.entries), testCase.oldestFirst);
    }
}

// The 500 repeats span 0 to 4,990 ms from one source, so they fold into one line with count 500
// and wall time 1,004,990. With a limit of 3, the line before and the line after both survive.
TEST(CameraLogLine, AFloodOfOneCauseKeepsEveryOtherLine)
{
    std::vector<Logged> entries = {{"Paired with Desk.", "", 0}};
    for (int index = 0; index < 500; ++index)
        entries.push_back({"Ignored node status with an unknown pair token.", "10.77.0.66", index * 10});
    entries.push_back({"Discovery ping sent.", "", 6000});
    const std::vector<Kept> kept = logged(entries, 3);
    EXPECT_EQ(kept, (std::vector<Kept>{{"Paired with Desk.", 1, 1'000'000},
                                       {"Ignored node status with an unknown pair token.", 500, 1'004'990},
                                       {"Discovery ping sent.", 1, 1'006'000}}));
}

// With limit 2 and three distinct lines, A, the oldest, is dropped and B and C stay in order.
TEST(CameraLogLine, TheLimitDropsTheOldest)
{
    EXPECT_EQ(logged({{"A", "", 0}, {"B", "", 1}, {"C", "", 2}}, 2),
              (std::vector<Kept>{{"B", 1, 1'000'001}, {"C", 1, 1'000'002}}));
}

}  // namespace
}  // namespace vlm::app
