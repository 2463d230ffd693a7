#include "platform/sound_settings_launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace vlm::app {

std::optional<std::pair<QString, QStringList>> SoundSettingsLauncher::findProgram()
{
    const std::pair<QString, QStringList> candidates[] = {
        {QStringLiteral("pavucontrol"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
    };
    for (const auto& [name, arguments] : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return std::make_pair(path, arguments);
    }
    return std::nullopt;
}

bool SoundSettingsLauncher::open()
{
    const auto program = findProgram();
    return program && QProcess::startDetached(program->first, program->second);
}

}  // namespace vlm::app
