#pragma once

namespace vlm::app {

// Whether the host's channels are used. Both flags are false when the process runs under
// the test runner (VELMORANT_UNDER_TEST_RUNNER is set); decided at the first read, for the
// life of the process.
class DesktopPlatform {
public:
    static bool nativeAudioStackReady();
    static bool isDesktopRuntime();
};

}  // namespace vlm::app
