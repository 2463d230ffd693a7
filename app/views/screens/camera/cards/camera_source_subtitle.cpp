/*
 * Builds the one-line camera description and the masked stream address shown on the camera
 * screens.
 */
#include "camera_source_subtitle.h"

#include "models/camera/camera_text.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/screens/radio/secret_mask.h"

namespace vlm::app {
namespace {

const QString kSubtitleSeparator = QStringLiteral(" - ");

}  // namespace

QString shownStreamUrl(const std::string& streamUrl)
{
    return maskKeyInUrl(QString::fromStdString(streamUrl), QString());
}

QString cameraSourceSubtitle(const LocalCameraSource& camera)
{
    const QString base = QString::fromStdString(camera.resolution) + kSubtitleSeparator + QString::number(camera.fps) +
                         QStringLiteral(" ") + LocalCameraTexts::fps();
    if (camera.kind == LocalCameraSourceKind::deviceCamera) {
        QString line = base + kSubtitleSeparator + LocalCameraTexts::deviceCamera();
        // An empty device id is left out together with its separator.
        if (!camera.deviceId.empty())
            line += kSubtitleSeparator + QString::fromStdString(camera.deviceId);
        return line;
    }
    // A blank address gets the no-URL note. A non-blank one goes through shownStreamUrl, so the
    // subtitle masks it the same way the hero's detail line does.
    if (isBlank(camera.streamUrl))
        return base + kSubtitleSeparator + LocalCameraTexts::noStreamUrl();
    return base + kSubtitleSeparator + shownStreamUrl(camera.streamUrl);
}

}  // namespace vlm::app
