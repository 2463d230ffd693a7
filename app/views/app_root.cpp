#include "app_root.h"

#include "platform/json_file_preferences.h"
#include "views/screens/home_page.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    providers_.provide<Preferences>(
        [](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultDirectory()); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this]() { providers_.dispose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HomePage(this));
}

AppRoot::~AppRoot()
{
    providers_.dispose();
}

ProviderContainer& AppRoot::providers()
{
    return providers_;
}

}  // namespace vlm::app
