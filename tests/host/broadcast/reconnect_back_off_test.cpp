/*
 * Checks the pause before each reconnect attempt: it doubles from 2 seconds and holds at 30 from
 * the fifth attempt on, where doubling would give 32.
 */
#include "broadcast/session/reconnect_back_off.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(ReconnectBackOff, DoublesFromTwoSecondsAndStopsAtThirty)
{
    const std::vector<std::pair<int, int>> pauses = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 30}, {6, 30}, {100, 30}};
    for (const auto& [attempts, seconds] : pauses)
        EXPECT_EQ(reconnectBackOff(attempts).count(), seconds) << "reconnect " << attempts;
}

}  // namespace
}  // namespace vlm
