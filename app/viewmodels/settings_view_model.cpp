/*
 * Loads the monitor and auto-reconnect flags from preferences at construction, with the theme
 * forced to light, and writes auto-reconnect back on each change.
 */
#include "viewmodels/settings_view_model.h"

namespace vlm::app {

SettingsViewModel::SettingsViewModel(Preferences& preferences, QObject* parent)
    : StateNotifier<SettingsState>(SettingsState{}, parent), _preferences(preferences)
{
    _load();
}

SettingsViewModel::~SettingsViewModel() = default;

void SettingsViewModel::provide(ProviderContainer& providers)
{
    providers.provide<SettingsViewModel>([](ProviderContainer& container) {
        return std::make_unique<SettingsViewModel>(container.read<Preferences>());
    });
}

void SettingsViewModel::_load()
{
    // Overwritten with light on every load, so a stored mode is never read.
    _preferences.setString(kThemeModeKey, QStringLiteral("light"));
    SettingsState loaded = state();
    loaded.themeMode = ThemeMode::light;
    loaded.monitorEnabled = _preferences.getBool(kMonitorEnabledKey, false);
    // With nothing stored, auto-reconnect defaults to on and monitor to off.
    loaded.autoReconnect = _preferences.getBool(kAutoReconnectKey, true);
    setState(loaded);
}

void SettingsViewModel::setAutoReconnect(bool value)
{
    SettingsState next = state();
    next.autoReconnect = value;
    setState(next);
    // State is published before the preference is written.
    _preferences.setBool(kAutoReconnectKey, value);
}

}  // namespace vlm::app
