/*
 * Formats camera text for display: addresses are masked, the subtitle joins resolution, frame rate
 * and the picture's source, and tooltips are escaped when Qt would read them as markup.
 */
#include "views/screens/camera/output/camera_display_text.h"

#include "models/camera/camera_text.h"
#include "models/camera/local_camera_source.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/screens/radio/secret_mask.h"

#include <QTextDocument>

namespace vlm::app {

QString CameraDisplayText::maskedUrl(const QString& url)
{
    return maskKeyInUrl(url, QString());
}

QString CameraDisplayText::sourceSubtitle(const LocalCameraSource& camera)
{
    const QString separator = QStringLiteral(" - ");
    QString source;
    const std::string url = trimmed(camera.streamUrl);
    // A device camera reads as the device camera only while it has no URL; with one it shows the
    // masked address like any other kind.
    if (camera.kind == LocalCameraSourceKind::deviceCamera && url.empty()) {
        source = OutputTexts::deviceCamera();
        if (!trimmed(camera.deviceId).empty())
            source += separator + QString::fromStdString(camera.deviceId);
    } else if (url.empty()) {
        source = OutputTexts::noStreamUrl();
    } else {
        source = maskedUrl(QString::fromStdString(url));
    }
    return QString::fromStdString(camera.resolution) + separator + QString::number(camera.fps) +
           QStringLiteral(" FPS") + separator + source;
}

QString CameraDisplayText::plainToolTip(const QString& text)
{
    // Text Qt would not take as markup comes back unchanged; otherwise it is escaped and wrapped
    // in a pre-whitespace paragraph so spaces and line breaks show as typed.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace vlm::app
