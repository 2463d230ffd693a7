/*
 * Turns the camera dialog's texts into the view model's camera fields, with the frame rate parsed
 * from text.
 */
#include "camera_dialog_result.h"

namespace vlm::app {
namespace {

constexpr int kFallbackFps = 30;

}  // namespace

int CameraDialogResult::parsedFps() const
{
    bool isNumber = false;
    // Surrounding spaces are trimmed before parsing: " 25 " gives 25, while "25.5" or an empty
    // field fail toInt and fall back.
    const int value = fps.trimmed().toInt(&isNumber);
    return isNumber ? value : kFallbackFps;
}

LocalCameraFields CameraDialogResult::toFields(std::optional<std::string> editedId) const
{
    return LocalCameraFields{
        .name = name.toStdString(),
        .kind = kind,
        .streamUrl = streamUrl.toStdString(),
        .deviceId = deviceId.toStdString(),
        .resolution = resolution.toStdString(),
        .fps = parsedFps(),
        .id = std::move(editedId),
    };
}

}  // namespace vlm::app
