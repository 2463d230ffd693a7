/*
 * Lays out the controller card, the optional local camera card, an add-by-code button, a filter
 * header and a list of node cards, then keeps them in step with each LocalCameraVmState.
 * setCameraState feeds the controller and shows the filter only from kFilterFromNodes nodes. It
 * then calls _applyNodes, which filters the nodes, skips duplicate ids, drops the cards of nodes
 * that are gone and queues the rest. _applyCardTurn updates the queued cards whose inputs changed,
 * within a time budget, and a timer resumes it. _placeCards then orders the layout by _shownOrder.
 */
#include "views/screens/camera/panels/main_panel.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/camera/output/keyed_widgets.h"
#include "views/screens/camera/output/selected_output_card.h"
#include "views/screens/camera/panels/empty_panel.h"
#include "views/screens/camera/panels/node_list_filter.h"
#include "views/screens/camera/panels/panel_section_header.h"
#include "views/screens/camera/panels/panel_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/search_field.h"
#include "views/widgets/theme_button.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace vlm::app {

MainPanel::MainPanel(MainPanelActions actions, QWidget* localCameraCard, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    _controller = new SelectedOutputCard(this);
    column->addWidget(_controller);
    if (localCameraCard)
        column->addWidget(localCameraCard);
    _addByCode = themeButton(ButtonKind::outlined, PanelTexts::addCamera(), this);
    _addByCode->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plusCircle, QColor::fromRgba(CameraPalette::kAccent)));
    column->addWidget(_addByCode, 0, Qt::AlignLeft);
    // Any action may be empty, so each one is checked before it is called.
    connect(_addByCode, &QPushButton::clicked, this, [this]() {
        if (_actions.onAddByCode)
            _actions.onAddByCode();
    });

    _header = new PanelSectionHeader(this);
    _clear = themeButton(ButtonKind::text, PanelTexts::clear(), this);
    _header->setTrailing(_clear);
    column->addWidget(_header);
    _filter = new SearchField(PanelTexts::filterHint(), this);
    column->addWidget(_filter);
    connect(_filter, &SearchField::queryEdited, this, &MainPanel::_setQuery);
    // Clears both the field and _query, calling _setQuery directly rather than waiting for the
    // field to report the cleared text.
    connect(_clear, &QPushButton::clicked, this, [this]() {
        _filter->clearQuery();
        _setQuery(QString());
    });

    _list = new QVBoxLayout;
    _list->setSpacing(12);
    column->addLayout(_list);
    _empty = new EmptyPanel(PanelTexts::noNodesTitle(), PanelTexts::noNodesMessage(), this);
    column->addWidget(_empty);
    // The stretch keeps the cards packed at the top.
    column->addStretch();
    _cardTimer.setSingleShot(true);
    _cardTimer.setInterval(kCardTurnPauseMs);
    connect(&_cardTimer, &QTimer::timeout, this, &MainPanel::_applyCardTurn);
    // Runs once with the default state, so the empty panel, header and filter start in their
    // proper state.
    setCameraState(_state);
}

void MainPanel::setCameraState(const LocalCameraVmState& state)
{
    _state = state;
    const std::vector<LocalCameraNode> visible = _state.visibleNodes();
    const QString summary = PanelTexts::summary(int(visible.size()), _state.pairedNodeCount());
    // Discovery refresh is handed on only while the transport runs; otherwise the controller gets
    // a null action.
    _controller->setValues(_state, _state.isTransportRunning, summary,
                           {.onRefreshDiscovery = _state.isTransportRunning ? _actions.onRefreshDiscovery : nullptr,
                            .onSelectNode = _actions.onSelectNode,
                            .onSelectCamera = _actions.onSelectRemoteCamera,
                            .onSetMic = _actions.onSetMic,
                            .onSetPreview = _actions.onSetPreview,
                            .onSetLive = _actions.onSetLive,
                            .onCutToProgram = _actions.onCutToProgram});
    // For example, with 3 visible nodes the header and filter are hidden; with 4 they are shown.
    const bool showsFilter = int(visible.size()) >= kFilterFromNodes;
    // A filter left applied behind a hidden field would hide nodes with no way to clear it.
    if (!showsFilter && !_query.isEmpty()) {
        _filter->clearQuery();
        _query.clear();
    }
    _header->setVisible(showsFilter);
    _filter->setVisible(showsFilter);
    _header->setTitle(summary);
    _applyNodes();
}

void MainPanel::_setQuery(const QString& query)
{
    _query = query;
    _applyNodes();
}

RemoteNodePanel::Values MainPanel::_nodeValues(const LocalCameraNode& node) const
{
    // id is copied so that each lambda below captures its own string.
    const std::string id = node.id;
    const bool isLocalMain = _state.isLocalMainNodeId(id);
    const bool stale = !isNodeFresh(node, _state.nowMs);
    // The local Main always counts as reachable. Any other node needs a running transport and a
    // fresh last-seen time.
    const bool isReachable = isLocalMain || (_state.isTransportRunning && !stale);
    RemoteNodePanel::Values values;
    values.node = node;
    values.nowMs = _state.nowMs;
    values.isSelected = _state.selectedNodeId == id;
    // The node is on program only while its live switch is on, not merely because it is named the
    // program node.
    values.isOnProgram = _state.programNodeId == id && node.liveEnabled;
    values.isLocalMain = isLocalMain;
    values.isReachable = isReachable;
    values.isPairing = _state.isPairingWithNode(id);
    if (_actions.onSelectNode)
        values.onSelect = [onSelectNode = _actions.onSelectNode, id]() { onSelectNode(id); };
    // Pairing is offered only to a fresh node that is not the local Main, over a running
    // transport, and not while a pairing with it is under way.
    if (!isLocalMain && _state.isTransportRunning && !stale && !values.isPairing && _actions.onPairNode)
        values.onPair = [onPairNode = _actions.onPairNode, node]() { onPairNode(node); };
    if (!isLocalMain && _actions.onUnpairNode)
        values.onUnpair = [onUnpairNode = _actions.onUnpairNode, node]() { onUnpairNode(node); };
    // Controls are wired only for reachable nodes; the others keep empty callbacks.
    if (isReachable) {
        if (_actions.onSetMic)
            values.onMic = [onSetMic = _actions.onSetMic, id](bool on) { onSetMic(id, on); };
        if (_actions.onSetPreview)
            values.onPreview = [onSetPreview = _actions.onSetPreview, id](bool on) { onSetPreview(id, on); };
        if (_actions.onSetLive)
            values.onLive = [onSetLive = _actions.onSetLive, id](bool on) { onSetLive(id, on); };
        if (_actions.onCutToProgram)
            values.onCut = [onCut = _actions.onCutToProgram, id]() { onCut(id); };
        if (_actions.onSelectRemoteCamera)
            values.onSelectCamera = [onSelect = _actions.onSelectRemoteCamera, id](const std::string& cameraId) {
                onSelect(id, cameraId);
            };
    }
    return values;
}

void MainPanel::_applyNodes()
{
    // The clear button shows only while a query is set.
    _clear->setVisible(!_query.isEmpty());
    std::vector<LocalCameraNode> shown;
    std::set<std::string> seen;
    _shownOrder.clear();
    for (LocalCameraNode& node : filterNodes(_state.visibleNodes(), _query)) {
        // The first occurrence of an id wins and later duplicates are skipped, so there is one
        // card per id.
        if (!seen.insert(node.id).second)
            continue;
        _shownOrder.push_back(node.id);
        shown.push_back(std::move(node));
    }
    // Cards of ids not in seen go through deleteUnseen, and their stored inputs are erased. A node
    // that comes back is then compared afresh.
    deleteUnseen(_panels, seen);
    std::erase_if(_cardInputs, [&seen](const auto& entry) { return !seen.count(entry.first); });
    // A pass over many cards goes on where the last one stopped, so a stream of changes cannot
    // keep the cards at the end from ever being updated.
    const auto resume = std::find_if(shown.begin(), shown.end(),
                                     [this](const LocalCameraNode& node) { return node.id == _resumeId; });
    // For example, shown A,B,C,D with _resumeId C becomes C,D,A,B. An unknown or empty _resumeId
    // leaves the order as it is. Only the update order rotates; _shownOrder keeps the display
    // order.
    std::rotate(shown.begin(), resume == shown.end() ? shown.begin() : resume, shown.end());
    _cardQueue = std::move(shown);
    // Each call restarts the queue from its front and replaces any pass the timer was still
    // running.
    _cardQueueAt = 0;
    _applyCardTurn();
}

void MainPanel::_applyCardTurn()
{
    QElapsedTimer turn;
    turn.start();
    int applied = 0;
    while (_cardQueueAt < _cardQueue.size()) {
        const LocalCameraNode& node = _cardQueue[_cardQueueAt];
        const CardInputs inputs = _cardInputsOf(node);
        const auto known = _cardInputs.find(node.id);
        const auto found = _panels.find(node.id);
        // An existing card whose inputs equal the last applied ones is skipped and does not count
        // towards the budget.
        if (found != _panels.end() && known != _cardInputs.end() && known->second == inputs) {
            ++_cardQueueAt;
            continue;
        }
        // A queue of up to kCardsAtOnce finishes in one turn. A longer one stops once 8 ms have
        // passed, but only after at least one card was applied, so each turn makes progress.
        if (_cardQueue.size() > kCardsAtOnce && applied > 0 && turn.elapsed() >= kCardTurnBudgetMs)
            break;
        RemoteNodePanel* panel = found == _panels.end() ? nullptr : found->second;
        if (!panel) {
            // The new card has this panel as its parent and is registered by id before it is
            // filled.
            panel = _panels[node.id] = new RemoteNodePanel(this);
            // Shown here, so that styling it counts in this turn; the list places it below.
            panel->show();
        }
        panel->setValues(_nodeValues(node));
        // The inputs are recorded after applying, so the next pass can skip this card while
        // nothing changes.
        _cardInputs[node.id] = inputs;
        ++applied;
        ++_cardQueueAt;
    }
    if (_cardQueueAt < _cardQueue.size()) {
        // Remembering the next id lets a queue rebuilt by _applyNodes start here instead of from
        // the top.
        _resumeId = _cardQueue[_cardQueueAt].id;
        // The single-shot timer, with its 4 ms pause, returns to the event loop before the next
        // turn.
        _cardTimer.start();
    } else {
        _resumeId.clear();
        _cardQueue.clear();
        _cardTimer.stop();
    }
    // Cards are placed every turn, so newly made cards enter the layout at once.
    _placeCards();
}

MainPanel::CardInputs MainPanel::_cardInputsOf(const LocalCameraNode& node) const
{
    const bool isLocalMain = _state.isLocalMainNodeId(node.id);
    CardInputs inputs;
    inputs.node = node;
    // Whole seconds, rounded: nowMs 10600 with lastSeenMs 9000 gives 1.6 s, so 2. A lastSeenMs
    // later than now gives 0. Cards are therefore not redone for every millisecond that passes.
    inputs.lastSeenSeconds = std::max<qint64>(0, std::llround(double(_state.nowMs - node.lastSeenMs) / 1000.0));
    inputs.isFresh = isNodeFresh(node, _state.nowMs);
    inputs.isTransportRunning = _state.isTransportRunning;
    inputs.isLocalMain = isLocalMain;
    inputs.isSelected = _state.selectedNodeId == node.id;
    // liveEnabled is part of node, so a change to it still makes the inputs differ.
    inputs.isOnProgram = _state.programNodeId == node.id;
    inputs.isPairing = _state.isPairingWithNode(node.id);
    return inputs;
}

void MainPanel::_placeCards()
{
    std::vector<std::string> order;
    // Only ids that already have a card are placed; cards not yet made in this pass join on a
    // later turn.
    for (const std::string& id : _shownOrder) {
        if (_panels.count(id))
            order.push_back(id);
    }
    // The layout is rebuilt only when the order changed: every card is removed, then reinserted at
    // its index.
    if (order != _order) {
        for (const std::string& id : order)
            _list->removeWidget(_panels[id]);
        for (int index = 0; index < int(order.size()); ++index) {
            _list->insertWidget(index, _panels[order[index]]);
            _panels[order[index]]->show();
        }
        _order = std::move(order);
    }
    // The empty panel shows when no card is placed, whether there are no nodes or none matches the
    // filter.
    _empty->setVisible(_order.empty());
}

std::vector<RemoteNodePanel*> MainPanel::nodePanels() const
{
    std::vector<RemoteNodePanel*> panels;
    // Follows _order, the placed order, so ids still waiting for a card are not listed.
    for (const std::string& id : _order)
        panels.push_back(_panels.at(id));
    return panels;
}

RemoteNodePanel* MainPanel::nodePanel(const std::string& nodeId) const
{
    const auto found = _panels.find(nodeId);
    return found == _panels.end() ? nullptr : found->second;
}

}  // namespace vlm::app
