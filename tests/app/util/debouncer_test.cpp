/*
 * Pins down Debouncer's timing with the event loop run by pumpEvents and waitUntil. call()
 * schedules an action after a delay, replacing any pending one and restarting the delay. flush()
 * runs a pending action at once, isPending() reports whether one waits, and destroying the
 * Debouncer drops it.
 */
#include "util/debouncer.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vlm::app {
namespace {

using test::pumpEvents;
using test::waitUntil;

TEST(DebouncerTest, ANewCallRestartsTheDelayAndOnlyTheLatestActionRuns)
{
    // The default delay must exceed 200 ms, or the second action would already have run at the
    // check below.
    Debouncer debouncer;
    std::vector<std::string> runs;
    debouncer.call([&runs] { runs.push_back("first"); });
    pumpEvents(150);
    debouncer.call([&runs] { runs.push_back("second"); });
    // The first call's deadline has passed by now; the restart must have moved it.
    pumpEvents(200);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(debouncer.isPending());

    ASSERT_TRUE(waitUntil([&runs] { return !runs.empty(); }, 2000));
    // Waits longer so a late run of the first, replaced action would show up.
    pumpEvents(350);
    EXPECT_EQ(runs, std::vector<std::string>{"second"});
    EXPECT_FALSE(debouncer.isPending());
}

TEST(DebouncerTest, FlushRunsThePendingActionAtOnceAndOnlyOnce)
{
    Debouncer debouncer(std::chrono::milliseconds(50));
    int runs = 0;
    // Flushing with nothing pending runs nothing.
    debouncer.flush();
    EXPECT_EQ(runs, 0);

    debouncer.call([&runs] { ++runs; });
    debouncer.flush();
    EXPECT_EQ(runs, 1);
    pumpEvents(150);
    EXPECT_EQ(runs, 1);
}

TEST(DebouncerTest, AnActionScheduledWhileFlushingStaysPending)
{
    Debouncer debouncer(std::chrono::milliseconds(50));
    int followUps = 0;
    // The action calls call() while it is being flushed; the new action must wait for its own
    // delay instead of running in the same flush.
    debouncer.call([&debouncer, &followUps] { debouncer.call([&followUps] { ++followUps; }); });
    debouncer.flush();
    EXPECT_TRUE(debouncer.isPending());
    ASSERT_TRUE(waitUntil([&followUps] { return followUps == 1; }, 1000));
}

TEST(DebouncerTest, DestroyingDropsThePendingAction)
{
    int runs = 0;
    {
        // A 20 ms delay, yet the object is gone before any event is pumped.
        auto debouncer = std::make_unique<Debouncer>(std::chrono::milliseconds(20));
        debouncer->call([&runs] { ++runs; });
    }
    pumpEvents(100);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace vlm::app
