/*
 * Runs the program source picker and applies the answer: a picture from the injected chooser
 * replaces the program, a clear goes back from the picture, and a camera pick is made live in
 * steps. The state copy taken before the dialog opened builds the picker and later tells whether a
 * picture was showing.
 */
#include "views/screens/live/parts/pickers/assign_program_source.h"

#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/pickers/source_pick.h"
#include "views/screens/live/parts/pickers/source_picker_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QPointer>

namespace vlm::app {
namespace {

// True only when the given state has this node as program node with live enabled, and this camera
// as its program camera.
bool isCameraOnProgram(const LocalCameraVmState& state, const std::string& nodeId, const std::string& cameraId)
{
    const std::optional<LocalCameraNode> node = state.programNode();
    const std::optional<LocalCameraSource> camera = state.programCamera();
    return node && node->id == nodeId && node->liveEnabled && camera && camera->id == cameraId;
}

}  // namespace

QCoro::Task<> assignProgramSource(QWidget* context, LocalCameraViewModel& camera, LocalCameraVmState state,
                                  ImageChoice chooseImage)
{
    QPointer<QWidget> mounted(context);
    auto* dialog = new SourcePickerDialog(SourcePickerDialog::programContent(state));
    dialog->present(context);
    const std::optional<SourcePick> pick = co_await awaitAnswer<SourcePick>(dialog);
    if (!pick || !mounted)
        co_return;
    if (pick->pickImage) {
        const QString path = co_await chooseImage(mounted);
        if (!path.trimmed().isEmpty())
            camera.setProgramImage(path.trimmed().toStdString());
        co_return;
    }
    if (pick->clear) {
        camera.clearProgramImage();
        co_return;
    }
    if (!pick->nodeId || !pick->cameraId)
        co_return;
    const std::string nodeId = *pick->nodeId;
    const std::string cameraId = *pick->cameraId;
    // The node is selected first; the camera and live steps are then awaited in turn, so the check
    // below reads the fresh state after all three.
    camera.selectRemoteNode(nodeId);
    co_await camera.selectRemoteCamera(nodeId, cameraId);
    co_await camera.setRemoteLive(nodeId, true);
    // The picture stays up when the camera was refused: the program never falls to nothing.
    if (!state.programFx.programImagePath.empty() && isCameraOnProgram(camera.state(), nodeId, cameraId))
        camera.clearProgramImage();
}

}  // namespace vlm::app
