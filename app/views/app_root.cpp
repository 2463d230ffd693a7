#include "app_root.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/desktop/desktop_tray_service.h"
#include "platform/desktop/desktop_window_manager.h"
#include "platform/host_messenger.h"
#include "platform/preferences.h"
#include "viewmodels/studio_view_models.h"
#include "views/screens/effects/effects_screen.h"
#include "views/screens/effects/effects_texts.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/radio/audio_broadcast_screen.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/screens/settings/settings_screen.h"
#include "views/screens/settings/settings_texts.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/screens/sound_pads/sound_pads_screen.h"
#include "views/start/velmorant_app.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    // The bridges are process-wide and reach the host through this messenger.
    setHostMessenger(context.messenger);
    provideStudioViewModels(_providers);
    createStartupViewModels(_providers);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() {
        _endDesktop();
        _providers.dispose();
    });
    _initDesktop(window());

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
    // Until the desktop shell exists: the playlist, Radio, sound pads, effects, recordings and settings screens.
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("rootTabs"));
    auto* playlist = new PlaylistScreen(_providers, tabs);
    tabs->addTab(playlist, AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")));
    auto* radio = new AudioBroadcastScreen(_providers, BroadcastBridge::instance(), tabs,
                                           [tabs]() { tabs->setCurrentWidget(tabs->findChild<RecordingsScreen*>()); });
    tabs->addTab(radio, QStringLiteral("Radio"));
    auto* pads = new SoundPadsScreen(_providers, tabs);
    tabs->addTab(pads, SoundPadTexts::soundPads());
    tabs->addTab(new EffectsScreen(_providers, tabs), EffectsTexts::effects());
    radio->setOnOpenSoundPads([tabs, pads]() { tabs->setCurrentWidget(pads); });
    tabs->addTab(new RecordingsScreen(_providers, AudioBridge::instance(), tabs),
                 AppLocalizations::copy(QStringLiteral("Recordings"), QStringLiteral("ไฟล์อัดเสียง")));
    tabs->addTab(new SettingsScreen(_providers, tabs), SettingsTexts::settings());
    layout->addWidget(tabs);
    if (_trayService)
        _trayService->updateLabels(AppLocalizations::current());
    return page;
}

void AppRoot::_initDesktop(QWidget* window)
{
    _windowManager = std::make_unique<DesktopWindowManager>(_providers.read<Preferences>());
    _trayService = std::make_unique<DesktopTrayService>();
    _windowManager->initialise(window);
    DesktopWindowManager* manager = _windowManager.get();
    _trayService->initialize([manager] { manager->restore(); }, [manager] { manager->exitApp(); });
    if (_trayService->isReady())
        _windowManager->enableCloseToTray();
}

void AppRoot::_endDesktop()
{
    _trayService.reset();
    _windowManager.reset();
}

AppRoot::~AppRoot()
{
    _endDesktop();
    _providers.dispose();
}

ProviderContainer& AppRoot::providers()
{
    return _providers;
}

}  // namespace vlm::app
