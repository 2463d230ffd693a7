#include "viewmodels/studio_view_models.h"

#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/json_file_preferences.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/effects_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/settings_view_model.h"
#include "viewmodels/sound_pad_view_model.h"

namespace vlm::app {

void provideStudioViewModels(ProviderContainer& providers)
{
    providers.provide<Preferences>(
        [](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultDirectory()); });
    PlaylistLibraryViewModel::provide(providers);
    AudioViewModel::provide(providers, AudioBridge::instance());
    SettingsViewModel::provide(providers);
    BroadcastViewModel::provide(providers, BroadcastBridge::instance());
    LocalCameraViewModel::provide(providers);
    SoundPadViewModel::provide(providers, AudioBridge::instance());
    EffectsViewModel::provide(providers, AudioBridge::instance());
}

void createStartupViewModels(ProviderContainer& providers)
{
    // The camera view model makes the broadcast view model, so the saved sound settings
    // reach the host at start.
    providers.read<LocalCameraViewModel>();
    // The saved effects reach the host before the Effects screen is ever opened.
    providers.read<EffectsViewModel>();
}

}  // namespace vlm::app
