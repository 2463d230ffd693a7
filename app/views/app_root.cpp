#include "app_root.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "platform/json_file_preferences.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/start/velmorant_app.h"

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
    // Made at start, as the camera view model will, so the saved sound settings reach the host.
    _providers.read<BroadcastViewModel>();
    LocalCameraViewModel::provide(_providers);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { _providers.dispose(); });

    // The desktop start-up (window geometry, tray, close-to-tray) belongs here, before the
    // host first shows the window.
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(new VelmorantApp(_providers, [this](QWidget* parent) { return _mainPage(parent); }, this));
}

QWidget* AppRoot::_mainPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("mainPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until the desktop shell exists: the playlist screen and the Radio screen.
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("rootTabs"));
    auto* playlist = new PlaylistScreen(_providers, tabs);
    tabs->addTab(playlist, AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")));
    auto* radio = new AudioBroadcastScreen(_providers, BroadcastBridge::instance(), tabs);
    tabs->addTab(radio, QStringLiteral("Radio"));
    layout->addWidget(tabs);
    return page;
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
