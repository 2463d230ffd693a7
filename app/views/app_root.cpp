#include "app_root.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "platform/json_file_preferences.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/dj/dj_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"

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
    // Made by the DJ screen's first read; no tab shows that screen yet.
    DjViewModel::provide(_providers, AudioBridge::instance());
    // Made at start, as the camera view model will, so the saved sound settings reach the host.
    _providers.read<BroadcastViewModel>();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { _providers.dispose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until the desktop shell exists: the playlist screen and the Radio screen.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("rootTabs"));
    auto* playlist = new PlaylistScreen(_providers, tabs);
    tabs->addTab(playlist, AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")));
    auto* radio = new AudioBroadcastScreen(_providers, BroadcastBridge::instance(), tabs);
    tabs->addTab(radio, QStringLiteral("Radio"));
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
