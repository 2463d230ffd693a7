#pragma once

#include "models/camera/camera_enums.h"
#include "models/camera/local_camera_node.h"
#include "models/camera/local_camera_source.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;
class QToolButton;

namespace vlm::app {

class ConnectivityHint;
class ErrorBanner;
class LocalCameraManagerCard;
class LocalCameraViewModel;
class LogsPanel;
class MainPanel;
class ModeCard;
class NodePanel;
class OffPanel;
struct LocalCameraVmState;

// The camera manager ("Local Cameras"): the role card, the hint and the error, the role's
// panel and the LAN events in one scrolling column. It follows the camera state in place and
// changes it only through the view model. The flows below are the actions the role panels
// are given; each panel places the manager's own camera card.
class LocalCamerasScreen : public QWidget {
    Q_OBJECT
public:
    explicit LocalCamerasScreen(LocalCameraViewModel& camera, QWidget* parent = nullptr);

    LocalCameraViewModel& camera() const { return _camera; }

    // Asks, then removes the camera on "Delete".
    QCoro::Task<> confirmRemoveCamera(LocalCameraSource source);
    // The camera dialog for a new camera (none) or to edit one; its answer goes to the view model.
    QCoro::Task<> showCameraDialog(std::optional<LocalCameraSource> camera);
    // Asks, then unpairs the node on "Unpair".
    QCoro::Task<> confirmUnpairNode(LocalCameraNode node);
    // The add-by-code dialog, then pairByText with its answer.
    QCoro::Task<> showAddByTicketDialog();
    // A blank text does nothing; one that is no ticket gives the invalid snack bar; a ticket
    // pairs, and "Pair request sent" follows a request that went out while the manager shows.
    QCoro::Task<> pairByText(QString text);
    // Pairs with a found node at once; no dialog.
    QCoro::Task<> showPairDialog(LocalCameraNode node);

    // Sends what the name field still holds; before the manager goes.
    void finishEditing();

    QWidget* dragArea() const { return _dragArea; }
    // Keeps the scroll bar clear of rounded corners: it starts and ends `inset` from the edges.
    void insetScrollBar(int inset);
    QScrollArea* scrollArea() const { return _scroll; }
    QToolButton* closeButton() const { return _close; }
    ModeCard* modeCard() const { return _modeCard; }
    ConnectivityHint* hint() const { return _hint; }
    ErrorBanner* errorBanner() const { return _errorBanner; }
    OffPanel* offPanel() const { return _offPanel; }
    MainPanel* mainPanel() const { return _mainPanel; }
    NodePanel* nodePanel() const { return _nodePanel; }
    LocalCameraManagerCard* mainCameraCard() const { return _mainCameras; }
    LocalCameraManagerCard* nodeCameraCard() const { return _nodeCameras; }
    LogsPanel* logsPanel() const { return _logs; }

signals:
    void closeRequested();

private:
    QWidget* _makeHeader();
    LocalCameraManagerCard* _makeCameraCard(const QString& title);
    MainPanel* _makeMainPanel(QWidget* parent);
    NodePanel* _makeNodePanel(QWidget* parent);
    void _showRolePanel(const LocalCameraVmState& state);
    void _scheduleRolePanel();

    LocalCameraViewModel& _camera;
    QWidget* _dragArea = nullptr;
    QScrollArea* _scroll = nullptr;
    QToolButton* _close = nullptr;
    ModeCard* _modeCard = nullptr;
    ConnectivityHint* _hint = nullptr;
    ErrorBanner* _errorBanner = nullptr;
    OffPanel* _offPanel = nullptr;
    MainPanel* _mainPanel = nullptr;
    NodePanel* _nodePanel = nullptr;
    LocalCameraManagerCard* _mainCameras = nullptr;
    LocalCameraManagerCard* _nodeCameras = nullptr;
    LocalCameraRole _panelRole = LocalCameraRole::off;
    LogsPanel* _logs = nullptr;
    QTimer _announcedTimer;
    QElapsedTimer _sinceShown;
};

}  // namespace vlm::app
