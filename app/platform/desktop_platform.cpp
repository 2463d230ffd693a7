/*
 * Decides from the environment whether the host's channels are used, and stores and reads the
 * window geometry record in Preferences under kGeometryKey.
 */
#include "desktop_platform.h"

#include "preferences.h"

#include <QtGlobal>

namespace vlm::app {

namespace {

bool isTestEnvironment()
{
    // A function-local static, so the variable is read once and a later change to the environment
    // has no effect.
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

bool DesktopPlatform::persistGeometry(Preferences& preferences, WindowState state, double left, double top,
                                      double width, double height)
{
    return preferences.setString(kGeometryKey, GeometryRecord::format(state, {left, top, width, height}));
}

std::optional<WindowGeometry> DesktopPlatform::loadGeometry(const Preferences& preferences)
{
    // An absent key gives nothing; a present record is handed to parse, which also gives nothing
    // with fewer than four parts.
    if (!preferences.contains(kGeometryKey))
        return std::nullopt;
    return GeometryRecord::parse(preferences.getString(kGeometryKey));
}

}  // namespace vlm::app
