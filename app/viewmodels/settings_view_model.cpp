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
    SettingsState loaded = state();
    loaded.autoReconnect = _preferences.getBool(kAutoReconnectKey, true);
    setState(loaded);
}

}  // namespace vlm::app
