#pragma once

#include "models/camera/local_camera_node.h"
#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/panels/remote_node_panel.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QPushButton;
class QVBoxLayout;

namespace vlm::app {

class EmptyPanel;
class PanelSectionHeader;
class RemoteNodePanel;
class SearchField;
class SelectedOutputCard;

// What the camera manager hands the Main panel; an empty action is "none". The local camera
// actions belong to the manager's local camera card, which the panel only places.
struct MainPanelActions {
    std::function<void()> onRefreshDiscovery;
    std::function<void(const std::string& nodeId)> onSelectNode;
    std::function<void(const LocalCameraNode& node)> onPairNode;
    std::function<void()> onAddByCode;
    std::function<void(const LocalCameraNode& node)> onUnpairNode;
    std::function<void(const std::string& nodeId, const std::string& cameraId)> onSelectRemoteCamera;
    std::function<void(const std::string& nodeId, bool enabled)> onSetMic;
    std::function<void(const std::string& nodeId, bool enabled)> onSetPreview;
    std::function<void(const std::string& nodeId, bool enabled)> onSetLive;
    std::function<void(const std::string& nodeId)> onCutToProgram;
};

// The Main's control surface in the camera manager: the Main controller card, this device's
// camera card, pairing by code, and every visible node (filterable from four nodes on). Node
// cards are kept by node id and update in place.
class MainPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilterFromNodes = 4;

    // localCameraCard stays the manager's; the panel places it under the controller card.
    MainPanel(MainPanelActions actions, QWidget* localCameraCard, QWidget* parent = nullptr);
    void setCameraState(const LocalCameraVmState& state);

    const QString& query() const { return _query; }
    SearchField* filterField() const { return _filter; }
    PanelSectionHeader* sectionHeader() const { return _header; }
    QPushButton* clearButton() const { return _clear; }
    QPushButton* addByCodeButton() const { return _addByCode; }
    SelectedOutputCard* controllerCard() const { return _controller; }
    EmptyPanel* emptyPanel() const { return _empty; }
    // The node cards shown, in order.
    std::vector<RemoteNodePanel*> nodePanels() const;
    RemoteNodePanel* nodePanel(const std::string& nodeId) const;

private:
    // What a node card shows, to leave a card alone when none of it changed.
    struct CardInputs {
        LocalCameraNode node;
        qint64 lastSeenSeconds = 0;
        bool isFresh = false;
        bool isTransportRunning = false;
        bool isLocalMain = false;
        bool isSelected = false;
        bool isOnProgram = false;
        bool isPairing = false;

        bool operator==(const CardInputs&) const = default;
    };
    // A list of at most this many cards is brought up to date at once; a longer one a turn at a
    // time, each turn stopping at its budget.
    static constexpr std::size_t kCardsAtOnce = 8;
    static constexpr qint64 kCardTurnBudgetMs = 8;
    static constexpr int kCardTurnPauseMs = 4;

    void _setQuery(const QString& query);
    void _applyNodes();
    // Brings the node cards up to date a turn at a time: a crowded LAN's many cards must not
    // hold the window (and the program picture it drives) up.
    void _applyCardTurn();
    void _placeCards();
    CardInputs _cardInputsOf(const LocalCameraNode& node) const;
    RemoteNodePanel::Values _nodeValues(const LocalCameraNode& node) const;

    MainPanelActions _actions;
    LocalCameraVmState _state;
    QString _query;
    SelectedOutputCard* _controller;
    QPushButton* _addByCode;
    PanelSectionHeader* _header;
    QPushButton* _clear;
    SearchField* _filter;
    QVBoxLayout* _list;
    std::map<std::string, RemoteNodePanel*> _panels;
    std::vector<std::string> _order;
    std::vector<std::string> _shownOrder;
    std::map<std::string, CardInputs> _cardInputs;
    std::vector<LocalCameraNode> _cardQueue;
    std::size_t _cardQueueAt = 0;
    std::string _resumeId;
    QTimer _cardTimer;
    EmptyPanel* _empty;
};

}  // namespace vlm::app
