#include "app_root.h"

#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "viewmodels/studio_view_models.h"
#include "views/shell/desktop_shell.h"
#include "views/start/velmorant_app.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    // The bridges are process-wide and reach the host through this messenger.
    setHostMessenger(context.messenger);
    provideStudioViewModels(_providers);
    createStartupViewModels(_providers);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { _providers.dispose(); });

    // The desktop start-up (window geometry, tray, close-to-tray) belongs here, before the
    // host first shows the window.
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(new VelmorantApp(_providers, [this](QWidget* parent) { return _mainPage(parent); }, this));
}

QWidget* AppRoot::_mainPage(QWidget* parent)
{
    return new DesktopShell(_providers, {AudioBridge::instance(), BroadcastBridge::instance()}, parent);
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
