#include "views/program/thread_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <ostream>
#include <thread>

namespace vlm::app {
namespace {

struct Scheduling {
    int policy = SCHED_OTHER;
    int priority = 0;

    bool operator==(const Scheduling&) const = default;
};

void PrintTo(const Scheduling& scheduling, std::ostream* out)
{
    *out << "policy " << scheduling.policy << ", priority " << scheduling.priority;
}

Scheduling schedulingOfThisThread()
{
    Scheduling scheduling;
    sched_param parameters{};
    pthread_getschedparam(pthread_self(), &scheduling.policy, &parameters);
    scheduling.priority = parameters.sched_priority;
    return scheduling;
}

// Asked on a thread of its own, which ends with whatever it was given.
bool realTimeIsGranted()
{
    bool granted = false;
    std::thread([&granted]() {
        sched_param parameters{};
        parameters.sched_priority = 3;
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters) == 0;
    }).join();
    return granted;
}

// A pool thread runs one urgent job real-time and must go back to what it had: left real-time,
// its ordinary jobs after it would starve the threads beside it.
TEST(RealTimeStretch, GivesThePoolThreadBackTheSchedulingItHad)
{
    const struct {
        const char* name;
        Scheduling before;
    } rows[] = {
        {"ordinary thread", {SCHED_OTHER, 0}},
        {"real-time thread of another priority", {SCHED_RR, 7}},
    };
    const bool granted = realTimeIsGranted();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::thread([&row, granted]() {
            if (row.before.policy != SCHED_OTHER) {
                sched_param parameters{};
                parameters.sched_priority = row.before.priority;
                if (!granted)
                    return;
                ASSERT_EQ(pthread_setschedparam(pthread_self(), row.before.policy, &parameters), 0);
            }
            ASSERT_EQ(schedulingOfThisThread(), row.before);
            {
                const RealTimeStretch urgent(3);
                EXPECT_EQ(schedulingOfThisThread(), (granted ? Scheduling{SCHED_FIFO, 3} : row.before));
            }
            EXPECT_EQ(schedulingOfThisThread(), row.before);
        }).join();
    }
}

TEST(RealTimeStretch, ARefusedRaiseLeavesTheThreadAsItWas)
{
    std::thread([]() {
        const Scheduling before = schedulingOfThisThread();
        // Above the highest priority there is: refused whoever asks.
        const RealTimeStretch urgent(sched_get_priority_max(SCHED_FIFO) + 1);
        EXPECT_EQ(schedulingOfThisThread(), before);
    }).join();
}

}  // namespace
}  // namespace vlm::app
