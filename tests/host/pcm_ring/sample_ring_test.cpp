/*
 * Checks SampleRing<float>, whose push and pop return how many samples they moved and whose
 * backlog reports what is waiting. Each run case first pushes and pops scratch samples to park
 * both indices at a chosen slot, so one set of counting values is checked both from slot 0 and
 * wrapped past the last slot.
 */
#include "audio/sample_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vlm {
namespace {

// Values run first, first+1, and so on, so a popped run equals countingFrom(1, n) only if nothing
// was lost, doubled or reordered.
std::vector<float> countingFrom(float first, std::size_t count)
{
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

struct RunCase {
    const char* name;
    // Pushed and popped first, so that the run starts at this slot.
    std::size_t startSlot;
    std::size_t pushCount;
    std::size_t popCount;
    std::size_t expectedPushed;
    std::size_t expectedPopped;
};

// A ring of 10 slots holds 9 samples.
TEST(SampleRing, RunsKeepTheirOrderAcrossTheEndOfTheSlots)
{
    // Traced: starting at slot 7, six samples fill slots 7, 8, 9, 0, 1 and 2. Starting at slot 3,
    // a push of 12 stops at the 9-sample limit, so only 1 to 9 come back.
    const RunCase cases[] = {
        {"from the start", 0, 5, 5, 5, 5},
        {"across the end", 7, 6, 6, 6, 6},
        {"starting on the last slot", 9, 4, 4, 4, 4},
        {"more than fits, the newest left out", 3, 12, 12, 9, 9},
        {"a pop larger than the backlog", 6, 3, 8, 3, 3},
    };
    for (const RunCase& item : cases) {
        SampleRing<float> ring(10);
        std::vector<float> scratch(16);
        ASSERT_EQ(ring.push(scratch.data(), item.startSlot), item.startSlot) << item.name;
        ASSERT_EQ(ring.pop(scratch.data(), item.startSlot), item.startSlot) << item.name;

        const std::vector<float> input = countingFrom(1.0f, item.pushCount);
        EXPECT_EQ(ring.push(input.data(), input.size()), item.expectedPushed) << item.name;
        EXPECT_EQ(ring.backlog(), item.expectedPushed) << item.name;
        std::vector<float> output(item.popCount, -1.0f);
        EXPECT_EQ(ring.pop(output.data(), output.size()), item.expectedPopped) << item.name;
        // Trimmed to the count pop reported, so the -1 fill beyond it is never compared.
        output.resize(item.expectedPopped);
        EXPECT_EQ(output, countingFrom(1.0f, item.expectedPopped)) << item.name;
        EXPECT_EQ(ring.backlog(), 0u) << item.name;
    }
}

TEST(SampleRing, DropOldestKeepsTheNewestSamples)
{
    SampleRing<float> ring(10);
    std::vector<float> scratch(8);
    ring.push(scratch.data(), 6);
    ring.pop(scratch.data(), 6);
    const std::vector<float> input = countingFrom(1.0f, 8);
    ASSERT_EQ(ring.push(input.data(), input.size()), 8u);

    // Starting at slot 6, samples 1 to 8 wrap into slots 0 to 3. Afterwards dropOldest(3) leaves
    // the three newest, 6 to 8, so its argument is how many remain, not how many go.
    ring.dropOldest(3);
    EXPECT_EQ(ring.backlog(), 3u);
    std::vector<float> output(8, -1.0f);
    ASSERT_EQ(ring.pop(output.data(), output.size()), 3u);
    output.resize(3);
    EXPECT_EQ(output, (std::vector<float>{6.0f, 7.0f, 8.0f}));

    // Keeping more than waits changes nothing.
    ring.push(input.data(), 2);
    ring.dropOldest(5);
    EXPECT_EQ(ring.backlog(), 2u);
}

}  // namespace
}  // namespace vlm
