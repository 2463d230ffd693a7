#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>

namespace vlm::app {

using SettingsProgram = std::pair<QString, QStringList>;

// The first of the candidates (a program name and its arguments) found on PATH, as its full
// path with the arguments; none when none is installed.
std::optional<SettingsProgram> firstProgramOnPath(std::span<const SettingsProgram> candidates);
// Starts the program detached; false when there is none or it could not start.
bool startSettingsProgram(const std::optional<SettingsProgram>& program);

}  // namespace vlm::app
