/*
 * Finds the first installed program among ordered candidates and starts it detached from this
 * process.
 */
#include "platform/settings_programs.h"

#include <QProcess>
#include <QStandardPaths>

namespace vlm::app {

std::optional<SettingsProgram> firstProgramOnPath(std::span<const SettingsProgram> candidates)
{
    // Candidates are tried in order, so the earlier entry wins when several are installed.
    for (const auto& [name, arguments] : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return SettingsProgram(path, arguments);
    }
    return std::nullopt;
}

bool startSettingsProgram(const std::optional<SettingsProgram>& program)
{
    // Without a program, the && returns false before anything is started.
    return program && QProcess::startDetached(program->first, program->second);
}

}  // namespace vlm::app
