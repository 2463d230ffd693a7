#include "app_root.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "platform/json_file_preferences.h"
#include "platform/recording_bridge.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/recordings/recordings_screen.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    // The bridges are process-wide and reach the host through this messenger.
    setHostMessenger(context.messenger);
    _providers.provide<Preferences>(
        [](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultDirectory()); });
    PlaylistLibraryViewModel::provide(_providers);
    AudioViewModel::provide(_providers, AudioBridge::instance());
    SettingsViewModel::provide(_providers);
    BroadcastViewModel::provide(_providers, BroadcastBridge::instance());
    RecordingViewModel::provide(_providers, RecordingBridge::instance());
    // Made at start, as the camera view model will, so the saved sound settings reach the host.
    _providers.read<BroadcastViewModel>();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { _providers.dispose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until the desktop shell exists: the playlist, Radio and recordings screens.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("rootTabs"));
    auto* playlist = new PlaylistScreen(_providers, tabs);
    tabs->addTab(playlist, AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")));
    auto* radio = new AudioBroadcastScreen(_providers, BroadcastBridge::instance(), tabs,
                                           [tabs]() { tabs->setCurrentWidget(tabs->findChild<RecordingsScreen*>()); });
    tabs->addTab(radio, QStringLiteral("Radio"));
    tabs->addTab(new RecordingsScreen(_providers, AudioBridge::instance(), tabs),
                 AppLocalizations::copy(QStringLiteral("Recordings"), QStringLiteral("ไฟล์อัดเสียง")));
    layout->addWidget(tabs);
}

AppRoot::~AppRoot()
{
    _providers.dispose();
}

ProviderContainer& AppRoot::providers()
{
    return _providers;
}

}  // namespace vlm::app
