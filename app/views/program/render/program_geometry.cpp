/*
 * Computes where the program's primary picture and its extra cells sit on a canvas for the current
 * layout mode. Split layouts share the canvas along one axis by weight, with gaps between the
 * parts. The grid nests two such splits. Picture-in-picture modes keep the primary full-frame and
 * place 16:9 insets in corners. Borderless mode zeroes both the gaps and the inset margins.
 */
#include "views/program/render/program_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vlm::app {

namespace {

// Lays areas out along one axis: the length left after the gaps is shared by weight.
std::vector<QRectF> share(const QRectF& area, const std::vector<double>& weights, double gap, Qt::Orientation axis)
{
    const bool isRow = axis == Qt::Horizontal;
    const double length = isRow ? area.width() : area.height();
    double total = 0;
    for (const double weight : weights)
        total += weight;
    // Room never goes below zero, so gaps wider than the area leave zero-length parts. Example:
    // width 1000, weights {1, 1, 1} and gap 10 give room 980 and parts about 326.67 long, starting
    // at 0, 336.67 and 673.33.
    const double room = std::max(0.0, length - gap * double(weights.size() - 1));
    std::vector<QRectF> parts;
    double at = isRow ? area.left() : area.top();
    for (const double weight : weights) {
        const double extent = room * weight / total;
        parts.push_back(isRow ? QRectF(at, area.top(), extent, area.height())
                              : QRectF(area.left(), at, area.width(), extent));
        at += extent + gap;
    }
    return parts;
}

// Primary : slot weights of the split ratio.
std::vector<double> splitWeights(SplitRatio ratio)
{
    // Even, and any value the switch does not name, splits the length equally.
    switch (ratio) {
    case SplitRatio::primaryLarger:
        return {2, 1};
    case SplitRatio::secondaryLarger:
        return {1, 2};
    case SplitRatio::even:
        break;
    }
    return {1, 1};
}

QRectF inset(const ProgramFx& fx, QSizeF canvas, OverlayCorner corner)
{
    const double margin = fx.layoutBorderless ? 0.0 : ProgramGeometry::kInsetMargin;
    // A scale from outside the editor's range is held to it; one that is not a number takes
    // the default, so no garbage value can size a picture.
    const double scale = std::isfinite(fx.pipScale) ? std::clamp(fx.pipScale, 0.2, 0.5) : ProgramFx{}.pipScale;
    const double width = scale * (canvas.width() - 2 * margin);
    // Always 16:9, cut only by the height inside the margins.
    const double height = std::min(width * 9.0 / 16.0, std::max(0.0, canvas.height() - 2 * margin));
    const bool isLeft = corner == OverlayCorner::topLeft || corner == OverlayCorner::bottomLeft;
    const bool isTop = corner == OverlayCorner::topLeft || corner == OverlayCorner::topRight;
    const double x = isLeft ? margin : canvas.width() - margin - width;
    const double y = isTop ? margin : canvas.height() - margin - height;
    return {x, y, width, height};
}

}  // namespace

ProgramGeometry ProgramGeometry::of(const LocalCameraVmState& state, QSizeF canvas)
{
    const ProgramFx& fx = state.programFx;
    const QRectF frame(QPointF(0, 0), canvas);
    const double gap = fx.layoutBorderless ? 0.0 : kGap;
    const auto direction = fx.splitDirection == SplitDirection::horizontal ? Qt::Horizontal : Qt::Vertical;
    ProgramGeometry geometry;
    // The first part becomes the primary and the rest fill cells in order. Every call here passes
    // two to four parts.
    auto place = [&geometry](const std::vector<QRectF>& parts) {
        geometry.primary = parts[0];
        for (std::size_t i = 1; i < parts.size(); ++i)
            geometry.cells[i - 1] = parts[i];
    };
    switch (state.programLayoutMode) {
    case CameraPresetLayoutMode::single:
        // Single sets only the primary, so the cells keep their default values.
        geometry.primary = frame;
        break;
    case CameraPresetLayoutMode::sideBySide:
        place(share(frame, splitWeights(fx.splitRatio), gap, direction));
        break;
    // splitVertical always stacks its parts top to bottom, whatever splitDirection says, while
    // sideBySide follows splitDirection.
    case CameraPresetLayoutMode::splitVertical:
        place(share(frame, splitWeights(fx.splitRatio), gap, Qt::Vertical));
        break;
    case CameraPresetLayoutMode::pictureInPicture:
        geometry.primary = frame;
        geometry.cells[0] = inset(fx, canvas, fx.pipCorner);
        geometry.isInset[0] = true;
        break;
    case CameraPresetLayoutMode::dualPip:
        // The two insets go bottom right and bottom left, whatever pipCorner says, and the third
        // cell is not marked as an inset.
        geometry.primary = frame;
        geometry.cells[0] = inset(fx, canvas, OverlayCorner::bottomRight);
        geometry.cells[1] = inset(fx, canvas, OverlayCorner::bottomLeft);
        geometry.isInset = {true, true, false};
        break;
    case CameraPresetLayoutMode::triple:
        place(share(frame, {1, 1, 1}, gap, direction));
        break;
    case CameraPresetLayoutMode::tripleVertical:
        place(share(frame, {1, 1, 1}, gap, Qt::Vertical));
        break;
    case CameraPresetLayoutMode::mosaic: {
        // The mosaic's four quarters use no gap in any mode, so they meet edge to edge.
        const auto rows = share(frame, {1, 1}, 0, Qt::Vertical);
        const auto top = share(rows[0], {1, 1}, 0, Qt::Horizontal);
        const auto bottom = share(rows[1], {1, 1}, 0, Qt::Horizontal);
        place({top[0], top[1], bottom[0], bottom[1]});
        break;
    }
    case CameraPresetLayoutMode::grid: {
        // Gives the primary two thirds along the axis and splits the remaining third into three
        // cells across it; isPrimaryFirst puts the primary left or on top. Example: leftFeature on
        // a 1200-wide canvas without gaps gives a primary 800 wide and three stacked cells 400
        // wide.
        auto featured = [&](Qt::Orientation axis, bool isPrimaryFirst) {
            const auto halves = share(frame, isPrimaryFirst ? std::vector<double>{2, 1} : std::vector<double>{1, 2},
                                      gap, axis);
            const QRectF band = isPrimaryFirst ? halves[1] : halves[0];
            const auto cells = share(band, {1, 1, 1}, gap, axis == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
            place({isPrimaryFirst ? halves[0] : halves[1], cells[0], cells[1], cells[2]});
        };
        switch (fx.gridArrangement) {
        case GridArrangement::quad: {
            // Quad is a 2x2 grid like the mosaic, but it keeps the gaps between the cells.
            const auto rows = share(frame, {1, 1}, gap, Qt::Vertical);
            const auto top = share(rows[0], {1, 1}, gap, Qt::Horizontal);
            const auto bottom = share(rows[1], {1, 1}, gap, Qt::Horizontal);
            place({top[0], top[1], bottom[0], bottom[1]});
            break;
        }
        case GridArrangement::leftFeature:
            featured(Qt::Horizontal, true);
            break;
        case GridArrangement::topFeature:
            featured(Qt::Vertical, true);
            break;
        case GridArrangement::rightFeature:
            featured(Qt::Horizontal, false);
            break;
        case GridArrangement::bottomFeature:
            featured(Qt::Vertical, false);
            break;
        }
        break;
    }
    }
    return geometry;
}

}  // namespace vlm::app
