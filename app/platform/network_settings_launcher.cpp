/*
 * Starts the first installed network settings program, trying three in a fixed order.
 */
#include "platform/network_settings_launcher.h"

namespace vlm::app {

std::optional<SettingsProgram> NetworkSettingsLauncher::findProgram()
{
    // The order is the preference; the first two are told which panel to open, the last needs no
    // argument.
    const SettingsProgram candidates[] = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_networkmanagement")}},
        {QStringLiteral("nm-connection-editor"), {}},
    };
    return firstProgramOnPath(candidates);
}

bool NetworkSettingsLauncher::open()
{
    return startSettingsProgram(findProgram());
}

}  // namespace vlm::app
