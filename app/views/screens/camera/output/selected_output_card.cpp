/*
 * Builds the Main controller card once (a header with title, summary, chip and refresh button,
 * then the camera dock, the Program and Preview monitor pair, the action bar and a note) and
 * refreshes every part from each state passed to setValues. setValues stores the new handlers
 * first, derives the targets with SelectedOutputTargets::from and feeds each child from them.
 * Whether a tile can be watched or a button pressed comes from canControlNode and canWatchCamera.
 * Each button closure captures a copy of its handler, the target node id and the toggled value, so
 * a press sends what was computed from the state that built it.
 */
#include "views/screens/camera/output/selected_output_card.h"

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/output/breakpoint_row.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/screens/camera/output/production_action_bar.h"
#include "views/screens/camera/output/production_monitor_tile.h"
#include "views/screens/camera/output/remote_camera_dock.h"
#include "views/screens/camera/output/selected_output_targets.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// True as soon as one visible node is both paired and has at least one camera; an empty node list,
// or only unpaired or cameraless nodes, gives false and hides the dock.
bool hasDockCameras(const LocalCameraVmState& state)
{
    for (const LocalCameraNode& node : state.visibleNodes()) {
        if (node.isPaired && !node.cameras.empty())
            return true;
    }
    return false;
}

// An absent node is never local; a present one is local only when the state names its id as the
// local main node.
bool isLocalEntry(const LocalCameraVmState& state, const std::optional<LocalCameraNode>& node)
{
    return node && state.isLocalMainNodeId(node->id);
}

}  // namespace

// The outer layout has no margins, so the 16 px padding of the card style is the only inset around
// the content.
SelectedOutputCard::SelectedOutputCard(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* icon = new QLabel(content);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tune, QColor::fromRgba(CameraPalette::kAccent), 24));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(OutputTexts::mainController(), content);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px;"));
    titles->addWidget(title);
    _summary = new QLabel(content);
    _summary->setTextFormat(Qt::PlainText);
    _summary->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 12px;"));
    titles->addWidget(_summary);
    head->addLayout(titles, 1);
    _selectedChip = new StatusChip(QString(), CameraPalette::kMuted, content);
    _selectedChip->setValues(OutputTexts::selectedOutput(), CameraPalette::kMuted);
    head->addWidget(_selectedChip, 0, Qt::AlignVCenter);
    _refresh = new QToolButton(content);
    _refresh->setAutoRaise(true);
    _refresh->setIcon(GlyphIcon::icon(GlyphIcon::Kind::refresh, QColor::fromRgba(CameraPalette::kAccent)));
    _refresh->setToolTip(OutputTexts::refresh());
    head->addWidget(_refresh, 0, Qt::AlignVCenter);
    column->addLayout(head);
    // The lambda reads _handlers at click time, so it always calls the handler stored by the
    // latest setValues; with none stored the click does nothing.
    connect(_refresh, &QToolButton::clicked, this, [this]() {
        if (_handlers.onRefreshDiscovery)
            _handlers.onRefreshDiscovery();
    });

    _dock = new RemoteCameraDock(content);
    column->addWidget(_dock);
    // Both tiles are parented to the row and added Program first, so Program comes first whether
    // the row shows them side by side or stacked.
    _monitors = new BreakpointRow(kMonitorsBreakpoint, 12, content);
    _program = new ProductionMonitorTile({}, _monitors);
    _preview = new ProductionMonitorTile({}, _monitors);
    _monitors->addWidget(_program);
    _monitors->addWidget(_preview);
    column->addWidget(_monitors);
    _actions = new ProductionActionBar(content);
    column->addWidget(_actions);
    auto* note = new QLabel(OutputTexts::transportNote(), content);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    column->addWidget(note);
}

QString SelectedOutputCard::summary() const
{
    return _summary->text();
}

bool SelectedOutputCard::monitorsSideBySide() const
{
    return _monitors->isRow();
}

void SelectedOutputCard::setValues(const LocalCameraVmState& state, bool transportRunning, const QString& summary,
                                   SelectedOutputActions actions)
{
    // Stored before anything else, so the refresh lambda and the enabled state below already see
    // this set of handlers.
    _handlers = std::move(actions);
    _summary->setText(summary);
    const SelectedOutputTargets targets = SelectedOutputTargets::from(state);
    // The chip shows only while a node is selected.
    _selectedChip->setVisible(targets.selectedNode.has_value());
    _refresh->setEnabled(bool(_handlers.onRefreshDiscovery));

    // The dock gets new values only while shown; when hidden it keeps whatever it last received.
    const bool showsDock = hasDockCameras(state);
    _dock->setVisible(showsDock);
    if (showsDock)
        _dock->setValues(state, transportRunning, _handlers.onSelectNode, _handlers.onSelectCamera);

    const QColor muted = QColor::fromRgba(CameraPalette::kMuted);
    const QColor live = QColor::fromRgba(CameraPalette::kLive);
    const QColor accent = QColor::fromRgba(CameraPalette::kAccent);
    // programLive drives highlight, active state, label and accent together: when not live the
    // tile reads as Program with the muted accent, when live it says Live in the live colour.
    // Watching needs both control of the node and a watchable camera.
    _program->setConfig({.title = OutputTexts::program(),
                         .icon = GlyphIcon::Kind::broadcast,
                         .node = targets.programNode,
                         .camera = targets.programCamera,
                         .isLocal = isLocalEntry(state, targets.programNode),
                         .highlighted = targets.programLive,
                         .isProgram = true,
                         .active = targets.programLive,
                         .canWatch = canControlNode(state, targets.programNode) && canWatchCamera(targets.programCamera),
                         .statusLabel = targets.programLive ? OutputTexts::live() : OutputTexts::program(),
                         .accent = targets.programLive ? live : muted,
                         .emptyText = OutputTexts::selectPairedNode()});
    // When no preview runs, the tile shows the selected node (through previewTileNode) under the
    // selected-output label in muted colour; when previewing it uses the preview label and accent
    // colour.
    _preview->setConfig({.title = OutputTexts::preview(),
                         .icon = GlyphIcon::Kind::eye,
                         .node = targets.previewTileNode,
                         .camera = targets.previewCamera,
                         .isLocal = isLocalEntry(state, targets.previewTileNode),
                         .highlighted = targets.previewing,
                         .isProgram = false,
                         .active = targets.previewing,
                         .canWatch = canControlNode(state, targets.previewTileNode) &&
                                     canWatchCamera(targets.previewCamera),
                         .statusLabel = targets.previewing ? OutputTexts::preview() : OutputTexts::selectedOutput(),
                         .accent = targets.previewing ? accent : muted,
                         .emptyText = OutputTexts::selectPairedNode()});

    ProductionActionBar::Values bar;
    // With no mic target the mic reads off and no closure is built; otherwise the closure sends
    // the opposite of the current state, so a node with its mic on gets onSetMic(id, false).
    bar.micOn = targets.micTarget && targets.micTarget->micEnabled;
    bar.canMic = canControlNode(state, targets.micTarget);
    if (targets.micTarget && _handlers.onSetMic)
        bar.onMic = [onSetMic = _handlers.onSetMic, id = targets.micTarget->id, on = !bar.micOn]() { onSetMic(id, on); };
    bar.previewing = targets.previewing;
    // Previewing is not offered for a node that is already live.
    bar.canPreview = targets.previewTarget && !targets.previewTarget->liveEnabled &&
                     canControlNode(state, targets.previewTarget);
    // When previewing, previewTarget is the previewing node and the press sends false; otherwise
    // it is the selected node and the press sends true.
    if (targets.previewTarget && _handlers.onSetPreview)
        bar.onPreview = [onSetPreview = _handlers.onSetPreview, id = targets.previewTarget->id,
                         on = !targets.previewing]() { onSetPreview(id, on); };
    // A cut needs a running preview with a node that can be controlled and a camera that can be
    // watched.
    bar.canCut = targets.previewing && targets.previewTileNode && canControlNode(state, targets.previewTileNode) &&
                 canWatchCamera(targets.previewCamera);
    if (targets.previewTileNode && _handlers.onCutToProgram)
        bar.onCut = [onCut = _handlers.onCutToProgram, id = targets.previewTileNode->id]() { onCut(id); };
    bar.programLive = targets.programLive;
    // liveTarget is the program node while program is live, so the press turns it off; otherwise
    // it is the selected node and the press turns live on.
    bar.canLive = targets.liveTarget && canControlNode(state, targets.liveTarget) &&
                  canWatchCamera(targets.liveTarget->activeCamera());
    if (targets.liveTarget && _handlers.onSetLive)
        bar.onLive = [onSetLive = _handlers.onSetLive, id = targets.liveTarget->id, on = !targets.programLive]() {
            onSetLive(id, on);
        };
    _actions->setValues(std::move(bar));
}

}  // namespace vlm::app
