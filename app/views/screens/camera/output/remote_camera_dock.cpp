/*
 * Fills the horizontal strip of camera items from a view-model state. setValues walks the visible
 * nodes that are paired and have cameras, works out each item's flags and tap action, and reuses
 * the item stored under its node and camera ids or creates one. Items whose keys did not return
 * are handed to deleteUnseen. Widgets are reinserted into the layout only when the order changed.
 * items() follows the last order, and the chip shows the number of stored items.
 */
#include "views/screens/camera/output/remote_camera_dock.h"

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/camera/output/keyed_widgets.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/screens/camera/output/remote_camera_dock_item.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <set>

namespace vlm::app {

namespace {

bool isDockNode(const LocalCameraNode& node)
{
    // A node without cameras or not paired adds nothing to the strip.
    return node.isPaired && !node.cameras.empty();
}

}  // namespace

RemoteCameraDock::RemoteCameraDock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("remoteCameraDock"));
    // Without this attribute a plain QWidget does not paint the stylesheet's background and
    // border.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#remoteCameraDock { background: #F0F2FA; border: 1px solid rgba(197, 199, 214, 0.4);"
                                 " border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, QColor::fromRgba(CameraPalette::kAccent), 18));
    head->addWidget(icon);
    auto* title = new QLabel(OutputTexts::cameras(), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700; background: transparent; border: none;"));
    head->addWidget(title);
    _count = new StatusChip(QString(), CameraPalette::kMuted, this);
    head->addWidget(_count);
    head->addStretch();
    column->addLayout(head);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No vertical scrolling and a fixed height of kStripHeight make the strip scroll sideways
    // only.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _scroll->setFixedHeight(kStripHeight);
    _scroll->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    _strip = new QWidget(_scroll);
    _stripLayout = new QHBoxLayout(_strip);
    _stripLayout->setContentsMargins(0, 0, 0, 0);
    _stripLayout->setSpacing(8);
    // The stretch stays last, and items go in before it, so they sit packed at the left.
    _stripLayout->addStretch();
    _scroll->setWidget(_strip);
    column->addWidget(_scroll);
}

void RemoteCameraDock::setValues(const LocalCameraVmState& state, bool transportRunning,
                                 std::function<void(const std::string&)> onSelectNode,
                                 std::function<void(const std::string&, const std::string&)> onSelectCamera)
{
    const std::optional<LocalCameraSource> programCamera = state.programCamera();
    const std::optional<LocalCameraNode> previewNode = state.previewNode();
    std::vector<Key> order;
    std::set<Key> seen;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        if (!isDockNode(node))
            continue;
        const bool isLocal = state.isLocalMainNodeId(node.id);
        const LocalCameraSource* active = node.activeCamera();
        // Example: a fresh remote node is selectable only while transport runs, whereas the local
        // main node is selectable when fresh even with transport stopped.
        const bool canSelect = (transportRunning || isLocal) && isNodeFresh(node, state.nowMs) &&
                               (node.isPaired || isLocal);
        for (const LocalCameraSource& camera : node.cameras) {
            const Key key{node.id, camera.id};
            // A repeated node and camera pair is skipped, and the first occurrence wins.
            if (!seen.insert(key).second)
                continue;
            RemoteCameraDockItem::Values values;
            values.nodeName = QString::fromStdString(node.name);
            values.cameraName = QString::fromStdString(camera.name);
            values.subtitle = cameraSourceSubtitle(camera);
            values.isDeviceCamera = camera.kind == LocalCameraSourceKind::deviceCamera;
            // Only an external stream with a blank address gets the warning; a device camera
            // without an address does not.
            values.lacksUrl = camera.kind == LocalCameraSourceKind::externalStream && QString::fromStdString(camera.streamUrl).trimmed().isEmpty();
            values.isActive = active && active->id == camera.id;
            // Selection needs both the selected node and its active camera.
            values.isSelected = state.selectedNodeId == node.id && values.isActive;
            values.isOnProgram = state.programNodeId == node.id && node.liveEnabled && programCamera &&
                                 programCamera->id == camera.id;
            // Previewing means the node is the preview node, previews and is not live, and this
            // camera is its active one.
            values.isPreviewing = previewNode && previewNode->id == node.id && node.previewEnabled &&
                                  !node.liveEnabled && values.isActive;
            values.canSelect = canSelect;
            std::function<void()> onTap;
            if (canSelect) {
                // Captures by value, so the action does not depend on the state or the node. A tap
                // selects the node and picks the camera only if it is not already active.
                onTap = [onSelectNode, onSelectCamera, nodeId = node.id, cameraId = camera.id,
                         isActive = values.isActive]() {
                    if (onSelectNode)
                        onSelectNode(nodeId);
                    if (!isActive && onSelectCamera)
                        onSelectCamera(nodeId, cameraId);
                };
            }
            // operator[] inserts a null entry for a new key, and the entry is filled just below.
            RemoteCameraDockItem*& item = _items[key];
            if (!item)
                item = new RemoteCameraDockItem(_strip);
            item->setValues(std::move(values), std::move(onTap));
            order.push_back(key);
        }
    }
    deleteUnseen(_items, seen);
    // Each widget is removed and then inserted at its index, which rebuilds the strip in the new
    // order ahead of the stretch.
    if (order != _order) {
        for (const Key& key : order)
            _stripLayout->removeWidget(_items[key]);
        for (int index = 0; index < int(order.size()); ++index)
            _stripLayout->insertWidget(index, _items[order[index]]);
        _order = std::move(order);
    }
    _count->setValues(countText(), CameraPalette::kMuted);
}

QString RemoteCameraDock::countText() const
{
    return QString::number(_items.size());
}

std::vector<RemoteCameraDockItem*> RemoteCameraDock::items() const
{
    std::vector<RemoteCameraDockItem*> items;
    // Every key in _order was stored during the last setValues, so at() finds it.
    for (const Key& key : _order)
        items.push_back(_items.at(key));
    return items;
}

RemoteCameraDockItem* RemoteCameraDock::item(const std::string& nodeId, const std::string& cameraId) const
{
    // Gives null for a pair that is not in the strip.
    const auto found = _items.find({nodeId, cameraId});
    return found == _items.end() ? nullptr : found->second;
}

}  // namespace vlm::app
