#pragma once


#include <QWidget>

#include <functional>

namespace vlm::app {

class NodeIdentityCard;
class ProductionMonitorTile;
struct LocalCameraVmState;

// What the camera manager hands the Node panel; the camera actions belong to the manager's
// local camera card, which the panel only places.
struct NodePanelActions {
    std::function<void()> onRegenerateCode;
    std::function<void()> onForgetMain;
};

// What a device in the Node role shows in the camera manager: a monitor of its active camera
// while a Main is paired, its camera card, and its node card with the pairing code.
class NodePanel : public QWidget {
    Q_OBJECT
public:
    NodePanel(NodePanelActions actions, QWidget* localCameraCard, QWidget* parent = nullptr);
    void setCameraState(const LocalCameraVmState& state);

    ProductionMonitorTile* monitor() const { return _monitor; }
    NodeIdentityCard* identityCard() const { return _identity; }

private:
    NodePanelActions _actions;
    ProductionMonitorTile* _monitor;
    NodeIdentityCard* _identity;
};

}  // namespace vlm::app
