/*
 * Opens the desktop's sound settings by trying a fixed list of settings programs and starting the
 * first one that is installed.
 */
#include "platform/sound_settings_launcher.h"

namespace vlm::app {

std::optional<std::pair<QString, QStringList>> SoundSettingsLauncher::findProgram()
{
    // The order sets the preference: pavucontrol first, then gnome-control-center and
    // systemsettings with their sound-page arguments.
    const SettingsProgram candidates[] = {
        {QStringLiteral("pavucontrol"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
    };
    return firstProgramOnPath(candidates);
}

bool SoundSettingsLauncher::open()
{
    return startSettingsProgram(findProgram());
}

}  // namespace vlm::app
