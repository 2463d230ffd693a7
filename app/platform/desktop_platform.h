#pragma once

#include "desktop/geometry_record.h"
#include "desktop/window_state.h"

#include <QString>

#include <optional>

namespace vlm::app {

class Preferences;

// Whether the host's channels are used. Both flags are false when the process runs under
// the test runner (VELMORANT_UNDER_TEST_RUNNER is set); decided at the first read, for the
// life of the process.
class DesktopPlatform {
public:
    static bool nativeAudioStackReady();
    static bool isDesktopRuntime();

    inline static const QString kGeometryKey = QStringLiteral("windows_geometry");
    // Replaces the stored window geometry record; false when the store refused it.
    static bool persistGeometry(Preferences& preferences, WindowState state, double left, double top, double width,
                                double height);
    // The stored geometry; nothing when absent or too short to read.
    static std::optional<WindowGeometry> loadGeometry(const Preferences& preferences);
};

}  // namespace vlm::app
