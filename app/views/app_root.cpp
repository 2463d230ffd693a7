#include "app_root.h"

#include "platform/host_messenger.h"
#include "platform/json_file_preferences.h"
#include "views/screens/home_page.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    // The bridges are process-wide and reach the host through this messenger.
    setHostMessenger(context.messenger);
    _providers.provide<Preferences>(
        [](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultDirectory()); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { _providers.dispose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HomePage(this));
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
