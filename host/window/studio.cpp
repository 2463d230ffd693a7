#include "studio.h"

#include "channel_hosts.h"
#include "module/view_controller.h"

#include <QLayout>
#include <QWidget>

namespace vlm {

namespace {

// The application takes the splash out of the window into its own view before that view is in
// the window; a frame drawn in between would show the bare window, a blink in the splash.
class WindowFramesHeld {
public:
    explicit WindowFramesHeld(QWidget* window) : _window(window) { _window->setUpdatesEnabled(false); }
    ~WindowFramesHeld() { _window->setUpdatesEnabled(true); }
    WindowFramesHeld(const WindowFramesHeld&) = delete;
    WindowFramesHeld& operator=(const WindowFramesHeld&) = delete;

private:
    QWidget* _window;
};

}  // namespace

std::unique_ptr<Studio> Studio::open(const StudioStart& start, QString* error)
{
    std::unique_ptr<Studio> studio(new Studio);
    engine::EngineSettings settings;
    settings.dataFolder = start.dataFolder;
    settings.arguments = start.arguments;
    const WindowFramesHeld held(start.window);
    studio->_viewController = engine::ViewController::create(settings, start.window, error, start.windowStart);
    if (!studio->_viewController)
        return nullptr;
    studio->_channelHosts = std::make_unique<ChannelHosts>(studio->_viewController->messenger());
    QWidget* view = studio->_viewController->view();
    start.window->layout()->addWidget(view);
    // Shown now rather than on the layout's queued call, so the next frame already has it.
    view->show();
    view->setFocus();
    return studio;
}

Studio::~Studio()
{
    _channelHosts.reset();
    _viewController.reset();
}

}  // namespace vlm
