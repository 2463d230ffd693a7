/*
 * Turns taps and switch flips on option rows into new program looks. Both functions read the
 * current ProgramFx from the view model and set one field in a ProgramFxChanges. They then hand
 * fx.copyWith(changes) to setProgramFx. Kinds that do not apply return before anything is sent.
 */
#include "views/screens/live/parts/layout/layout_sheet_changes.h"

#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/layout/layout_modes.h"

namespace vlm::app {

void applyLayoutOptionTap(LocalCameraViewModel& camera, LayoutOptionRow::Kind kind)
{
    const ProgramFx& fx = camera.state().programFx;
    ProgramFxChanges changes;
    // Orientation flips between its two directions, and the other two step through their cycles;
    // for example, a split ratio of 70/30 becomes 30/70.
    switch (kind) {
    case LayoutOptionRow::Kind::orientation:
        changes.splitDirection =
            fx.splitDirection == SplitDirection::vertical ? SplitDirection::horizontal : SplitDirection::vertical;
        break;
    case LayoutOptionRow::Kind::splitRatio:
        changes.splitRatio = nextSplitRatio(fx.splitRatio);
        break;
    case LayoutOptionRow::Kind::gridArrangement:
        changes.gridArrangement = nextGridArrangement(fx.gridArrangement);
        break;
    // Slot, swap and switch rows are handled elsewhere; returning here sends no update.
    default:
        return;
    }
    camera.setProgramFx(fx.copyWith(changes));
}

void applyLayoutSwitch(LocalCameraViewModel& camera, LayoutOptionRow::Kind kind, bool on)
{
    ProgramFxChanges changes;
    if (kind == LayoutOptionRow::Kind::frameless)
        changes.layoutBorderless = on;
    else if (kind == LayoutOptionRow::Kind::roundedCorners)
        changes.roundedCorners = on;
    else
        return;
    // The look is read from the state at the moment of the flip, so other fields changed since the
    // row was built are kept.
    camera.setProgramFx(camera.state().programFx.copyWith(changes));
}

}  // namespace vlm::app
