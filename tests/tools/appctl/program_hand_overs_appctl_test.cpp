#include "support/appctl_process.h"

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

std::int64_t handOverCount(const Json& program)
{
    return program.at("handOvers").at("count").get<std::int64_t>();
}

TEST(ProgramHandOversAppctl, TheTapsPicturesAreCountedAtTheHostUntilARestart)
{
    // Under the test runner's mark the bridges leave the host out, and no picture would reach it.
    AppctlProcess appctl({QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("VELMORANT_UNDER_TEST_RUNNER")});
    ASSERT_TRUE(appctl.isStarted());
    EXPECT_EQ(handOverCount(appctl.state("program")), 0);

    const Json started = appctl.call("program", "startProgramVideo",
                                     {{"width", 320}, {"height", 180}, {"fps", 24}, {"bitrateKbps", 500}});
    ASSERT_TRUE(started.contains("result")) << started.dump();
    const Json running = appctl.stateWhen("program", [](const Json& state) {
        return handOverCount(state) >= 5 && state["delivered"].get<int>() >= 5;
    });
    ASSERT_GE(handOverCount(running), 5) << running.dump();
    const Json& figures = running["handOvers"];
    // Every interval on time is on the beat too, and there is one interval fewer than pictures.
    EXPECT_LE(figures["withinPeriod"].get<std::int64_t>(), figures["onTheBeat"].get<std::int64_t>());
    EXPECT_LE(figures["onTheBeat"].get<std::int64_t>(), handOverCount(running) - 1);
    EXPECT_GT(figures["largestGapMs"].get<double>(), 0.0);

    const Json stopped = appctl.call("program", "stopProgramVideo");
    ASSERT_TRUE(stopped.contains("result")) << stopped.dump();
    // The figures outlive the tap, and nothing more arrives once it stopped.
    const Json after = appctl.state("program");
    EXPECT_GE(handOverCount(after), handOverCount(running));
    EXPECT_EQ(after["delivered"], 0);
    EXPECT_EQ(handOverCount(appctl.state("program")), handOverCount(after));

    const Json restarted = appctl.call("program", "restartHandOvers");
    ASSERT_TRUE(restarted.contains("result")) << restarted.dump();
    const Json cleared = appctl.state("program")["handOvers"];
    EXPECT_EQ(cleared, (Json{{"count", 0}, {"withinPeriod", 0}, {"onTheBeat", 0}, {"largestGapMs", 0.0}}));
    EXPECT_TRUE(appctl.process().finish(10000));
}

}  // namespace
}  // namespace vlm::test
