#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QToolButton;

namespace vlm::app {

class BreakpointRow;
class ProductionActionBar;
class ProductionMonitorTile;
class RemoteCameraDock;
class StatusChip;
struct LocalCameraVmState;

// The commands the Main controller card starts; an empty one is "none".
struct SelectedOutputActions {
    std::function<void()> onRefreshDiscovery;
    std::function<void(const std::string& nodeId)> onSelectNode;
    std::function<void(const std::string& nodeId, const std::string& cameraId)> onSelectCamera;
    std::function<void(const std::string& nodeId, bool enabled)> onSetMic;
    std::function<void(const std::string& nodeId, bool enabled)> onSetPreview;
    std::function<void(const std::string& nodeId, bool enabled)> onSetLive;
    std::function<void(const std::string& nodeId)> onCutToProgram;
};

// The Main controller card: the camera dock, the Program and Preview monitors (side by side
// from 720 wide) and the production buttons, each addressing the node the state makes its
// target. A new state updates every part in place; the viewports keep their streams.
class SelectedOutputCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMonitorsBreakpoint = 720;

    explicit SelectedOutputCard(QWidget* parent = nullptr);
    void setValues(const LocalCameraVmState& state, bool transportRunning, const QString& summary,
                   SelectedOutputActions actions);

    ProductionMonitorTile* programTile() const { return _program; }
    ProductionMonitorTile* previewTile() const { return _preview; }
    ProductionActionBar* actionBar() const { return _actions; }
    RemoteCameraDock* dock() const { return _dock; }
    QToolButton* refreshButton() const { return _refresh; }
    StatusChip* selectedChip() const { return _selectedChip; }
    QString summary() const;
    bool monitorsSideBySide() const;

private:
    SelectedOutputActions _handlers;
    QLabel* _summary;
    StatusChip* _selectedChip;
    QToolButton* _refresh;
    RemoteCameraDock* _dock;
    BreakpointRow* _monitors;
    ProductionMonitorTile* _program;
    ProductionMonitorTile* _preview;
    ProductionActionBar* _actions;
};

}  // namespace vlm::app
