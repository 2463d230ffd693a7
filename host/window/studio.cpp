#include "studio.h"

#include "channel_hosts.h"
#include "module/view_controller.h"

#include <QLayout>
#include <QWidget>

namespace vlm {

std::unique_ptr<Studio> Studio::open(const StudioStart& start, QString* error)
{
    std::unique_ptr<Studio> studio(new Studio);
    engine::EngineSettings settings;
    settings.dataFolder = start.dataFolder;
    settings.arguments = start.arguments;
    studio->_viewController = engine::ViewController::create(settings, start.window, error, start.windowStart);
    if (!studio->_viewController)
        return nullptr;
    studio->_channelHosts = std::make_unique<ChannelHosts>(studio->_viewController->messenger());
    start.window->layout()->addWidget(studio->_viewController->view());
    studio->_viewController->view()->setFocus();
    return studio;
}

Studio::~Studio()
{
    _channelHosts.reset();
    _viewController.reset();
}

}  // namespace vlm
