/*
 * Opens the source picker for one extra program-layout cell, waits for the answer and applies it
 * to that cell through the view model. The answer can be a picture from the injected chooser, a
 * clear, or a node and camera.
 */
#include "views/screens/live/parts/pickers/assign_layout_slot.h"

#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/pickers/source_pick.h"
#include "views/screens/live/parts/pickers/source_picker_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QPointer>

namespace vlm::app {

QCoro::Task<> assignLayoutSlot(QWidget* context, LocalCameraViewModel& camera, LocalCameraVmState state, int slotIndex,
                               ImageChoice chooseImage)
{
    QPointer<QWidget> mounted(context);
    auto* dialog = new SourcePickerDialog(SourcePickerDialog::slotContent(state, slotIndex));
    dialog->present(context);
    const std::optional<SourcePick> pick = co_await awaitAnswer<SourcePick>(dialog);
    // Cancel gives no pick. A context destroyed during the wait also ends here, before anything
    // touches it.
    if (!pick || !mounted)
        co_return;
    if (pick->pickImage) {
        const QString path = co_await chooseImage(mounted);
        if (!path.trimmed().isEmpty())
            camera.setProgramLayoutImage(slotIndex, path.trimmed().toStdString());
        co_return;
    }
    if (pick->clear) {
        camera.clearProgramLayoutSlot(slotIndex);
        co_return;
    }
    if (pick->nodeId && pick->cameraId)
        camera.setProgramLayoutSlot(slotIndex, *pick->nodeId, *pick->cameraId);
}

}  // namespace vlm::app
