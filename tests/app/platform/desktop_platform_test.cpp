/*
 * Checks that DesktopPlatform's two flags are the inverse of whether the test runner variable is
 * set. It also checks that the flags are read once for the process: flipping the variable
 * afterwards must leave both flags unchanged.
 */
#include "platform/desktop_platform.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace vlm::app {
namespace {

TEST(DesktopPlatformTest, FlagsFollowTheTestRunnerVariableOnceForTheProcess)
{
    // Nothing in this program changes the variable before this point.
    const bool underTestRunner = qEnvironmentVariableIsSet("VELMORANT_UNDER_TEST_RUNNER");
    EXPECT_EQ(DesktopPlatform::nativeAudioStackReady(), !underTestRunner);
    EXPECT_EQ(DesktopPlatform::isDesktopRuntime(), !underTestRunner);

    // Flips the variable to the opposite state so a flag that rereads the environment would
    // change.
    if (underTestRunner) {
        qunsetenv("VELMORANT_UNDER_TEST_RUNNER");
    } else {
        qputenv("VELMORANT_UNDER_TEST_RUNNER", QByteArray("1"));
    }
    EXPECT_EQ(DesktopPlatform::nativeAudioStackReady(), !underTestRunner);
    EXPECT_EQ(DesktopPlatform::isDesktopRuntime(), !underTestRunner);

    // Puts the variable back as it was, so later tests in the same process see the original
    // environment.
    if (underTestRunner) {
        qputenv("VELMORANT_UNDER_TEST_RUNNER", QByteArray("1"));
    } else {
        qunsetenv("VELMORANT_UNDER_TEST_RUNNER");
    }
}

}  // namespace
}  // namespace vlm::app
