#pragma once

#include "platform/settings_programs.h"

namespace vlm::app {

// Where a Linux desktop lets its user see the network a node camera is on: the first of the
// desktop's network settings programs that is installed.
class NetworkSettingsLauncher {
public:
    static std::optional<SettingsProgram> findProgram();
    // Starts it detached; false when none is installed or it could not be started.
    static bool open();
};

}  // namespace vlm::app
