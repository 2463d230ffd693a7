/*
 * Builds the application's root widget inside the host window. It points the process-wide bridges
 * at the host's messenger, registers and creates the view models, and sets up the window manager
 * and tray. It then lays out the app with the desktop shell as its main page. Teardown runs from
 * aboutToQuit or from the destructor, and both end the desktop services before disposing the
 * providers.
 */
#include "app_root.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/desktop/desktop_tray_service.h"
#include "platform/desktop/desktop_window_manager.h"
#include "platform/host_messenger.h"
#include "platform/preferences.h"
#include "viewmodels/studio_view_models.h"
#include "views/shell/desktop_shell.h"
#include "views/start/velmorant_app.h"
#include "views/widgets/focus_ring.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    // The bridges are process-wide and reach the host through this messenger.
    setHostMessenger(context.messenger);
    // Registration and startup creation come after setHostMessenger, as provideStudioViewModels
    // requires.
    provideStudioViewModels(_providers);
    createStartupViewModels(_providers);
    // Disposing here writes pending saves while the event loop still runs; the destructor repeats
    // both steps for a root destroyed first.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() {
        _endDesktop();
        _providers.dispose();
    });
    // This must run after the providers are registered, because the window manager reads their
    // preferences store.
    _initDesktop(window());
    FocusRing::install();

    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(new VelmorantApp(
        _providers, [this](QWidget* parent) { return _mainPage(parent); }, this, context.windowStart.shownSplash));
    if (context.windowStart.hasPendingClose) {
        // Answered once the host has the application in its window.
        QTimer::singleShot(0, _windowManager.get(), &DesktopWindowManager::answerWindowSystemClose);
    }
}

QWidget* AppRoot::_mainPage(QWidget* parent)
{
    auto* shell = new DesktopShell(_providers, {AudioBridge::instance(), BroadcastBridge::instance()}, parent);
    // The tray labels follow the current localisation each time the main page is built.
    if (_trayService)
        _trayService->updateLabels(AppLocalizations::current());
    return shell;
}

void AppRoot::_initDesktop(QWidget* window)
{
    _windowManager = std::make_unique<DesktopWindowManager>(_providers.read<Preferences>());
    _trayService = std::make_unique<DesktopTrayService>();
    _windowManager->initialise(window);
    DesktopWindowManager* manager = _windowManager.get();
    _trayService->initialize([manager] { manager->restore(); }, [manager] { manager->exitApp(); });
    // Close-to-tray is enabled only when the tray service reports that it is ready.
    if (_trayService->isReady())
        _windowManager->enableCloseToTray();
}

void AppRoot::_endDesktop()
{
    // The tray is reset first, because its callbacks hold a raw pointer to the window manager.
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
