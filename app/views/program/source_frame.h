#pragma once

#include <QImage>
#include <QString>

namespace vlm::app {

// What one source surface shows at one moment. The renderer draws the picture when there is
// one, else the card its status names, with the same painting code as the camera widgets.
struct SourceFrame {
    enum class Status {
        // `picture` holds the newest frame (kept while a broken stream reconnects).
        picture,
        // MJPEG stream: no picture yet, an attempt failed, or the newest frame is undecodable.
        connecting,
        failed,
        undecodable,
        // Snapshot: fetch running (dark background only), or it failed.
        snapshotLoading,
        snapshotUnavailable,
        // Network video: "Loading stream", "Stream unavailable", "Invalid stream URL".
        streamLoading,
        streamUnavailable,
        streamInvalid,
        // This PC's camera: opening, failed (`errorText`), or not active.
        deviceOpening,
        deviceFailed,
        deviceIdle,
    };

    Status status = Status::connecting;
    QImage picture;
    QString errorText;
    // A moving source (a stream, an open device camera) that sent no new picture for 3 s, or
    // none since it was held.
    bool isSilent = false;
};

}  // namespace vlm::app
