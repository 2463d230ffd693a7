#pragma once

#include "platform/settings_programs.h"

namespace vlm::app {

// Linux has no per-application microphone permission: the nearest thing is the desktop's
// sound settings, opened as a program of its own.
class SoundSettingsLauncher {
public:
    // The first installed settings program on PATH with its arguments; none when none is.
    static std::optional<std::pair<QString, QStringList>> findProgram();
    // Starts it detached; false when none is installed or it could not be started.
    static bool open();
};

}  // namespace vlm::app
