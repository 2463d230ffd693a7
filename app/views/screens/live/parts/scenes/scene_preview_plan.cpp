/*
 * Turns a saved scene into a flat plan of rectangles, then paints that plan. scenePreviewPlan
 * picks cell boxes from the layout mode and fills cell 0 from the program source. Later cells come
 * from layout slots. It then appends graphic marks from the scene's fx. paintScenePreview draws
 * every cell first and the marks over them. All boxes are frame-local with the origin at the
 * frame's top-left, so callers translate the painter first. sceneCameraLabel turns a node id and
 * camera id into a display name using the view-model state.
 */
#include "views/screens/live/parts/scenes/scene_preview_plan.h"

#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"

#include <QPainter>

#include <algorithm>

namespace vlm::app {
namespace {

// Gap between split cells, in the same pixels as the frame.
constexpr double kMiniatureGap = 2.0;
// Margin kept from the frame edge by insets and graphic marks.
constexpr double kMiniatureEdge = 3.0;
// Inset size as fractions of the frame: 32% of its width and 40% of its height.
constexpr double kMiniatureInsetWidth = 0.32;
constexpr double kMiniatureInsetHeight = 0.40;

// An absent id and one that is empty or only whitespace are treated alike.
bool isBlankId(const std::optional<std::string>& text)
{
    return !text || QString::fromStdString(*text).trimmed().isEmpty();
}

// A non-blank program image wins over any camera. Otherwise a configured programSource is used,
// else a configured first scene slot. With neither, the cell stays empty and unlabelled.
ScenePreviewCell miniatureProgramCell(const CameraPreset& scene, const LocalCameraVmState& state)
{
    ScenePreviewCell cell;
    if (scene.fx && !QString::fromStdString(scene.fx->programImagePath).trimmed().isEmpty()) {
        cell.kind = SceneCellKind::image;
        return cell;
    }
    const CameraPresetSlot* source = nullptr;
    if (scene.programSource && scene.programSource->isConfigured())
        source = &*scene.programSource;
    else if (!scene.sceneSlots.empty() && scene.sceneSlots.front().isConfigured())
        source = &scene.sceneSlots.front();
    if (source) {
        cell.kind = SceneCellKind::camera;
        cell.label = sceneCameraLabel(state, source->nodeId, source->cameraId);
    }
    return cell;
}

// slotIndex is zero-based into layoutSlots. A missing list, an index past its end or a null slot
// all give an empty cell. An image path wins over a camera, and a camera needs both ids non-empty.
ScenePreviewCell miniatureLayoutCell(const CameraPreset& scene, const LocalCameraVmState& state, int slotIndex)
{
    ScenePreviewCell cell;
    if (!scene.layoutSlots || slotIndex >= int(scene.layoutSlots->size()) || !(*scene.layoutSlots)[std::size_t(slotIndex)])
        return cell;
    const ProgramLayoutSlot& slot = *(*scene.layoutSlots)[std::size_t(slotIndex)];
    if (!QString::fromStdString(slot.imagePath).trimmed().isEmpty()) {
        cell.kind = SceneCellKind::image;
    } else if (!slot.nodeId.empty() && !slot.cameraId.empty()) {
        cell.kind = SceneCellKind::camera;
        cell.label = sceneCameraLabel(state, slot.nodeId, slot.cameraId);
    }
    return cell;
}

ScenePreviewCell miniatureCellAt(const CameraPreset& scene, const LocalCameraVmState& state, int index, const QRectF& box,
                        bool compact)
{
    // Index 0 is the program cell and index n > 0 reads layout slot n - 1. So in dualPip, cell 2
    // shows layoutSlots[1].
    ScenePreviewCell cell = index == 0 ? miniatureProgramCell(scene, state) : miniatureLayoutCell(scene, state, index - 1);
    cell.compact = compact;
    cell.box = box;
    return cell;
}

// Equal boxes along one direction, kMiniatureGap apart.
std::vector<QRectF> splitFrame(const QRectF& frame, int count, Qt::Orientation orientation)
{
    std::vector<QRectF> boxes;
    const double length = orientation == Qt::Horizontal ? frame.width() : frame.height();
    // Count must be positive; the callers pass 2 or 3. Example: a 160-wide frame split into 3
    // gives (160 - 2*2) / 3 = 52 per box, starting at 0, 54 and 108.
    const double each = (length - kMiniatureGap * (count - 1)) / count;
    for (int index = 0; index < count; ++index) {
        const double start = index * (each + kMiniatureGap);
        boxes.push_back(orientation == Qt::Horizontal ? QRectF(frame.left() + start, frame.top(), each, frame.height())
                                                      : QRectF(frame.left(), frame.top() + start, frame.width(), each));
    }
    return boxes;
}

QRectF insetBox(const QRectF& frame, Qt::Alignment corner)
{
    const QSizeF size(frame.width() * kMiniatureInsetWidth, frame.height() * kMiniatureInsetHeight);
    // Without AlignLeft the box goes right, and without AlignTop it goes bottom. Example:
    // bottom-right on a 160x90 frame gives a 51.2x36 box at (105.8, 51).
    const double left = corner & Qt::AlignLeft ? frame.left() + kMiniatureEdge : frame.right() - kMiniatureEdge - size.width();
    const double top = corner & Qt::AlignTop ? frame.top() + kMiniatureEdge : frame.bottom() - kMiniatureEdge - size.height();
    return {QPointF(left, top), size};
}

QRectF markCornerBox(const QRectF& frame, OverlayCorner corner, QSizeF size)
{
    // Any corner other than the two left ones is placed on the right, and any other than the two
    // top ones at the bottom.
    const bool left = corner == OverlayCorner::topLeft || corner == OverlayCorner::bottomLeft;
    const bool top = corner == OverlayCorner::topLeft || corner == OverlayCorner::topRight;
    return {QPointF(left ? frame.left() + kMiniatureEdge : frame.right() - kMiniatureEdge - size.width(),
                    top ? frame.top() + kMiniatureEdge : frame.bottom() - kMiniatureEdge - size.height()),
            size};
}

void addMiniatureMarks(ScenePreviewPlan& plan, const ProgramFx& fx, const QRectF& frame)
{
    using Kind = ScenePreviewMark::Kind;
    // Marks are pushed in paint order. The veil comes first so every later graphic is drawn over
    // it, and the ticker comes last.
    if (fx.slate != ProgramSlate::none)
        plan.marks.push_back({Kind::slateVeil, frame});
    if (fx.scoreboardEnabled) {
        // A 4 px bar, 34% of the frame wide, centred horizontally and kMiniatureEdge below the
        // top.
        const double width = frame.width() * 0.34;
        plan.marks.push_back({Kind::scoreboard, QRectF(frame.center().x() - width / 2, frame.top() + kMiniatureEdge, width, 4)});
    }
    if (fx.logoEnabled)
        plan.marks.push_back({Kind::logo, markCornerBox(frame, fx.logoCorner, QSizeF(frame.width() * 0.15, frame.height() * 0.22))});
    // A single mark stands for all lower thirds; it appears when at least one is shown.
    const bool anyLowerThird = std::any_of(fx.lowerThirds.begin(), fx.lowerThirds.end(),
                                           [](const ProgramLowerThird& third) { return third.shown; });
    if (anyLowerThird) {
        // With a ticker on, the bar's bottom edge moves from 3 to 7 px above the frame bottom.
        const double above = fx.tickerEnabled ? 7.0 : kMiniatureEdge;
        plan.marks.push_back(
            {Kind::lowerThird, QRectF(frame.left() + kMiniatureEdge, frame.bottom() - above - 4, frame.width() * 0.5, 4)});
    }
    if (fx.tickerEnabled) {
        // Full width, 13% of the frame high, flush with the bottom edge.
        const double height = frame.height() * 0.13;
        plan.marks.push_back({Kind::ticker, QRectF(frame.left(), frame.bottom() - height, frame.width(), height)});
    }
}

}  // namespace

QString sceneCameraLabel(const LocalCameraVmState& state, const std::optional<std::string>& nodeId,
                         const std::optional<std::string>& cameraId)
{
    // Both ids must be present and non-blank before any lookup is tried.
    if (isBlankId(nodeId) || isBlankId(cameraId))
        return {};
    // The local main node only searches the local cameras. An unknown camera id there gives an
    // empty label, with no node-name fallback.
    if (state.isLocalMainNodeId(nodeId)) {
        for (const LocalCameraSource& camera : state.localCameras) {
            if (camera.id == *cameraId)
                return QString::fromStdString(camera.name);
        }
        return {};
    }
    // An unknown remote node gives an empty label. A known node with an unmatched camera falls
    // back to the node's name below.
    const LocalCameraNode* node = state.remoteNodes.find(*nodeId);
    if (!node)
        return {};
    for (const LocalCameraSource& camera : node->cameras) {
        if (camera.id == *cameraId)
            return QString::fromStdString(camera.name);
    }
    return QString::fromStdString(node->name);
}

ScenePreviewPlan scenePreviewPlan(const CameraPreset& scene, const LocalCameraVmState& state, QSizeF frameSize)
{
    ScenePreviewPlan plan;
    const QRectF frame(QPointF(0, 0), frameSize);
    // add wraps miniatureCellAt so each layout case only picks indexes and boxes. addAll numbers a
    // run of boxes upward from firstIndex.
    const auto add = [&](int index, const QRectF& box, bool compact = false) {
        plan.cells.push_back(miniatureCellAt(scene, state, index, box, compact));
    };
    const auto addAll = [&](const std::vector<QRectF>& boxes, int firstIndex) {
        for (std::size_t offset = 0; offset < boxes.size(); ++offset)
            add(firstIndex + int(offset), boxes[offset]);
    };
    // Every case pushes cells in index order, so plan.cells[i] is the cell with index i.
    switch (scene.layoutMode) {
    case CameraPresetLayoutMode::single:
        add(0, frame);
        break;
    case CameraPresetLayoutMode::pictureInPicture:
        add(0, frame);
        add(1, insetBox(frame, Qt::AlignBottom | Qt::AlignRight), true);
        break;
    case CameraPresetLayoutMode::dualPip:
        add(0, frame);
        add(1, insetBox(frame, Qt::AlignBottom | Qt::AlignRight), true);
        add(2, insetBox(frame, Qt::AlignBottom | Qt::AlignLeft), true);
        break;
    case CameraPresetLayoutMode::sideBySide:
        addAll(splitFrame(frame, 2, Qt::Horizontal), 0);
        break;
    case CameraPresetLayoutMode::splitVertical:
        addAll(splitFrame(frame, 2, Qt::Vertical), 0);
        break;
    case CameraPresetLayoutMode::triple:
        addAll(splitFrame(frame, 3, Qt::Horizontal), 0);
        break;
    case CameraPresetLayoutMode::tripleVertical:
        addAll(splitFrame(frame, 3, Qt::Vertical), 0);
        break;
    // Grid and mosaic share one 2x2 split: the top row takes indexes 0 and 1, the bottom row 2 and
    // 3.
    case CameraPresetLayoutMode::grid:
    case CameraPresetLayoutMode::mosaic: {
        const std::vector<QRectF> rows = splitFrame(frame, 2, Qt::Vertical);
        addAll(splitFrame(rows[0], 2, Qt::Horizontal), 0);
        addAll(splitFrame(rows[1], 2, Qt::Horizontal), 2);
        break;
    }
    }
    // A scene without fx gets no marks.
    if (scene.fx)
        addMiniatureMarks(plan, *scene.fx, frame);
    return plan;
}

void paintScenePreview(QPainter& painter, const ScenePreviewPlan& plan, const QColor& tint)
{
    // Saved and restored around the whole pass, so the caller's pen, brush, font and transform
    // come back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const ScenePreviewCell& cell : plan.cells) {
        QColor fill = tint;
        // Empty cells get 14% of the tint's own alpha and filled cells 50%. With the inactive tile
        // tint at alpha 0.6, that is 0.084 and 0.3.
        fill.setAlphaF(tint.alphaF() * (cell.kind == SceneCellKind::empty ? 0.14 : 0.5));
        painter.setBrush(fill);
        painter.drawRoundedRect(cell.box, 2, 2);
        if (cell.kind == SceneCellKind::empty)
            continue;
        // Inset cells and cameras without a resolved name show only the icon. Image cells never
        // get a label, since only camera cells set one.
        const bool hasLabel = !cell.compact && !cell.label.isEmpty();
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setWeight(QFont::DemiBold);
        const QFontMetricsF metrics(font);
        const double icon = 14;
        // The content block is a 14 px icon. When a label is shown, it widens to the label's
        // advance and grows by the line height plus 1.
        const QSizeF content(hasLabel ? std::max(icon, metrics.horizontalAdvance(cell.label)) : icon,
                             icon + (hasLabel ? metrics.height() + 1 : 0));
        const QRectF room = cell.box.adjusted(2, 2, -2, -2);
        // Scaled down together to fit, never up.
        const double scale = std::min({1.0, room.width() / content.width(), room.height() / content.height()});
        // A box no wider or taller than its 2 px margins on each side gives a scale of zero or
        // less, and its icon is skipped.
        if (scale <= 0)
            continue;
        // Translate to the room's centre, scale, then shift back by half the content size; this
        // keeps the content centred at any scale.
        painter.save();
        painter.translate(room.center());
        painter.scale(scale, scale);
        painter.translate(-content.width() / 2, -content.height() / 2);
        // Image cells get the play-screen glyph and camera cells the videocam glyph.
        const GlyphIcon::Kind glyph = cell.kind == SceneCellKind::image ? GlyphIcon::Kind::playScreen : GlyphIcon::Kind::videocam;
        GlyphIcon::paint(painter, glyph, Qt::white, QRectF((content.width() - icon) / 2, 0, icon, icon));
        if (hasLabel) {
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(0, icon + 1, content.width(), metrics.height()), Qt::AlignCenter, cell.label);
            painter.setPen(Qt::NoPen);
        }
        painter.restore();
    }
    // Marks are painted after all cells, so graphics sit over every cell box.
    for (const ScenePreviewMark& mark : plan.marks) {
        using Kind = ScenePreviewMark::Kind;
        switch (mark.kind) {
        case Kind::slateVeil:
            painter.setBrush(QColor(0, 0, 0, 128));
            painter.drawRect(mark.box);
            break;
        case Kind::scoreboard:
            painter.setBrush(QColor::fromRgba(ViewStyle::kPurple));
            painter.drawRoundedRect(mark.box, 1.5, 1.5);
            break;
        case Kind::logo:
            painter.setBrush(QColor(255, 255, 255, 217));
            painter.drawRoundedRect(mark.box, 2, 2);
            break;
        case Kind::lowerThird:
            painter.setBrush(QColor(255, 255, 255, 217));
            painter.drawRoundedRect(mark.box, 1.5, 1.5);
            break;
        case Kind::ticker:
            painter.setBrush(QColor(0, 0, 0, 153));
            painter.drawRect(mark.box);
            break;
        }
    }
    painter.restore();
}

}  // namespace vlm::app
