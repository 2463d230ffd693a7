#pragma once

#include "module/module_context.h"
#include "util/provider_container.h"

#include <QWidget>

#include <memory>

namespace vlm::app {

class DesktopTrayService;
class DesktopWindowManager;

// The application's root view inside the host window. It owns the providers (view models
// and the preferences store) and disposes them when the application is about to quit or
// when the root goes away, whichever comes first, so that pending saves reach the disk.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(const engine::ModuleContext& context);
    ~AppRoot() override;

    ProviderContainer& providers();

private:
    // The Main role's page: the desktop shell.
    QWidget* _mainPage(QWidget* parent);

    // The window's saved place, the tray icon and close-to-tray, before the first show.
    void _initDesktop(QWidget* window);
    // Before the providers: the window manager writes into their preferences store.
    void _endDesktop();

    ProviderContainer _providers;
    std::unique_ptr<DesktopWindowManager> _windowManager;
    std::unique_ptr<DesktopTrayService> _trayService;
};

}  // namespace vlm::app
