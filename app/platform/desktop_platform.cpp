#include "desktop_platform.h"

#include <QtGlobal>

namespace vlm::app {

namespace {

bool isTestEnvironment()
{
    static const bool underTestRunner = qEnvironmentVariableIsSet("VELMORANT_UNDER_TEST_RUNNER");
    return underTestRunner;
}

}  // namespace

bool DesktopPlatform::nativeAudioStackReady()
{
    return !isTestEnvironment();
}

bool DesktopPlatform::isDesktopRuntime()
{
    return !isTestEnvironment();
}

}  // namespace vlm::app
