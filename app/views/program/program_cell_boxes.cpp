/*
 * Estimates the pixel size of the program's primary area and of up to three layout cells for an
 * output size. It reads the layout mode, the split ratio and direction, the picture-in-picture
 * scale and the grid arrangement. Every share is rounded up with ceil, so a box never comes out
 * smaller than its exact fraction. Cells a mode does not use keep their default QSize.
 */
#include "views/program/program_cell_boxes.h"

#include <cmath>

namespace vlm::app {

namespace {

QSize part(QSize output, double widthShare, double heightShare)
{
    // Each side is rounded up: a third of 1000 px gives 334, and a third of 1920 px gives exactly
    // 640.
    return QSize(int(std::ceil(output.width() * widthShare)), int(std::ceil(output.height() * heightShare)));
}

double primaryShare(SplitRatio ratio)
{
    switch (ratio) {
    case SplitRatio::primaryLarger:
        return 2.0 / 3.0;
    case SplitRatio::secondaryLarger:
        return 1.0 / 3.0;
    case SplitRatio::even:
        break;
    }
    // Even, and any value that falls out of the switch, split the output in half.
    return 0.5;
}

}  // namespace

ProgramCellBoxes programCellBoxesFor(const LocalCameraVmState& state, QSize output)
{
    const ProgramFx& fx = state.programFx;
    ProgramCellBoxes boxes;
    boxes.primary = output;
    const double share = primaryShare(fx.splitRatio);
    // A horizontal split puts the primary and the cell side by side across the width; any other
    // direction stacks them over the height.
    const bool across = fx.splitDirection == SplitDirection::horizontal;
    // Insets take both sides from the output width at 16:9, whatever the output height is: 1920 px
    // wide with pipScale 0.25 gives 480x270.
    const QSize inset(int(std::ceil(output.width() * fx.pipScale)), int(std::ceil(output.width() * fx.pipScale * 9.0 / 16.0)));
    switch (state.programLayoutMode) {
    case CameraPresetLayoutMode::single:
        // Single uses the whole output for the primary and no cells.
        break;
    case CameraPresetLayoutMode::sideBySide:
        // On 1920x1080 with primaryLarger across, the primary is 1280x1080 and the cell is
        // 640x1080.
        boxes.primary = across ? part(output, share, 1) : part(output, 1, share);
        boxes.cells[0] = across ? part(output, 1 - share, 1) : part(output, 1, 1 - share);
        break;
    case CameraPresetLayoutMode::splitVertical:
        // This mode ignores the split direction and always stacks vertically.
        boxes.primary = part(output, 1, share);
        boxes.cells[0] = part(output, 1, 1 - share);
        break;
    case CameraPresetLayoutMode::pictureInPicture:
        boxes.cells[0] = inset;
        break;
    case CameraPresetLayoutMode::dualPip:
        boxes.cells[0] = boxes.cells[1] = inset;
        break;
    case CameraPresetLayoutMode::triple:
        // All three panes get the same third of the output, along the width when across and along
        // the height otherwise.
        boxes.primary = boxes.cells[0] = boxes.cells[1] = across ? part(output, 1.0 / 3, 1) : part(output, 1, 1.0 / 3);
        break;
    case CameraPresetLayoutMode::tripleVertical:
        boxes.primary = boxes.cells[0] = boxes.cells[1] = part(output, 1, 1.0 / 3);
        break;
    case CameraPresetLayoutMode::mosaic:
        // Four equal quarters, one for the primary and one for each of the three cells.
        boxes.primary = boxes.cells[0] = boxes.cells[1] = boxes.cells[2] = part(output, 0.5, 0.5);
        break;
    case CameraPresetLayoutMode::grid:
        switch (fx.gridArrangement) {
        case GridArrangement::quad:
            boxes.primary = boxes.cells[0] = boxes.cells[1] = boxes.cells[2] = part(output, 0.5, 0.5);
            break;
        case GridArrangement::leftFeature:
        case GridArrangement::rightFeature:
            // On 1920x1080 the featured primary is 1280x1080, and each of the three small cells is
            // 640x360.
            boxes.primary = part(output, 2.0 / 3, 1);
            boxes.cells[0] = boxes.cells[1] = boxes.cells[2] = part(output, 1.0 / 3, 1.0 / 3);
            break;
        case GridArrangement::topFeature:
        case GridArrangement::bottomFeature:
            boxes.primary = part(output, 1, 2.0 / 3);
            boxes.cells[0] = boxes.cells[1] = boxes.cells[2] = part(output, 1.0 / 3, 1.0 / 3);
            break;
        }
        break;
    }
    return boxes;
}

}  // namespace vlm::app
