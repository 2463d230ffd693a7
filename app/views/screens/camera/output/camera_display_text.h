#pragma once

#include <QString>

namespace vlm::app {

struct LocalCameraSource;

// How the camera views show what came from the network or the user: addresses without their
// user:password, names as plain text.
class CameraDisplayText {
public:
    // The address with any user:password before its host shown as "***".
    static QString maskedUrl(const QString& url);
    // "<resolution> - <fps> FPS - " and "Device camera" (with " - <device id>"), the masked
    // stream URL, or "No stream URL set on this camera yet.".
    static QString sourceSubtitle(const LocalCameraSource& camera);
    // A tooltip that shows the text literally even when it looks like markup.
    static QString plainToolTip(const QString& text);
};

}  // namespace vlm::app
