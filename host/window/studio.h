#pragma once

#include "window/studio_start.h"

#include <QObject>

#include <memory>

namespace vlm {

class ChannelHosts;

namespace engine {
class ViewController;
}

// The studio behind the splash: the application module's view in the window and the channel
// hosts that serve it.
class Studio : public QObject {
public:
    // Loads the application module and creates the channel hosts; on failure says why.
    static std::unique_ptr<Studio> open(const StudioStart& start, QString* error);
    // Ends the channel hosts and then the view.
    ~Studio() override;

private:
    Studio() = default;

    std::unique_ptr<engine::ViewController> _viewController;
    std::unique_ptr<ChannelHosts> _channelHosts;
};

}  // namespace vlm
