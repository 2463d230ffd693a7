#pragma once

#include "models/camera/local_camera_node.h"

#include <QFrame>

#include <functional>

namespace vlm::app {

// One camera found on the LAN: its name and where it answers, and Connect, or a spinner while
// the sheet's pairing with it runs.
class FoundCameraCard : public QFrame {
    Q_OBJECT
public:
    FoundCameraCard(const LocalCameraNode& node, bool isConnecting, std::function<void()> connect,
                    QWidget* parent = nullptr);

    const std::string& nodeId() const { return _nodeId; }

private:
    std::string _nodeId;
};

}  // namespace vlm::app
