#pragma once

#include "models/camera/local_camera_source.h"
#include "views/program/render/placeholder_painter.h"
#include "views/program/render/status_pill_painter.h"
#include "views/program/source_frame.h"
#include "views/widgets/camera/signal_card_painter.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace vlm::app {

// One camera source wherever the program shows it.
struct VideoSurfaceInput {
    std::optional<LocalCameraSource> source;
    bool isLocal = false;
    bool active = false;
    QColor accent;
    QString label;
    bool showText = false;
    bool showStatus = false;
    bool rounded = false;
    // Marks a silent source even without the status pill (a layout cell on the studio monitor).
    bool marksSilence = false;
};

// What a source surface shows at one moment, decided from its source's address and kind and
// the newest frame of that source.
struct VideoSurfaceLook {
    static constexpr QRgb kLiveAccent = 0xFFFF4757;
    static constexpr QRgb kSlotAccent = 0xFF00CEC9;
    static constexpr QRgb kIdleGrey = 0xFF6B6F84;
    static constexpr QRgb kStreamErrorColour = 0xFFFF6B6B;
    static constexpr QRgb kNoPictureColour = 0xFFFFB020;

    enum class Kind {
        // The source's frame, covering the surface.
        picture,
        // The dark surface alone (a snapshot still loading).
        dark,
        // An MJPEG stream without a picture: an icon on the dark surface.
        stateIcon,
        placeholder,
        signalCard,
    };
    Kind kind = Kind::dark;
    QImage picture;
    GlyphIcon::Kind stateIcon = GlyphIcon::Kind::sensors;
    QColor accent;
    PlaceholderLook placeholder;
    SignalCardLook signal;
    // The camera's name on a device camera's own picture, when text is shown.
    QString badge;
    // The status pill; for a silent source shown with a pill (or marked), "No picture · name"
    // in its place, so no pill claims a live picture that is not coming.
    std::optional<StatusPillLook> pill;
    // Width at the right of the pill's row that controls laid over the surface keep for themselves;
    // a pill that does not fit beside them moves down by `pillRowDrop`, under them, or, where
    // there is no room below (no drop), ends in "…" beside them.
    double pillRowReserve = 0;
    double pillRowDrop = 0;
    bool rounded = false;

    // `frame` is the newest frame under the source's key, or null when there is none yet.
    static VideoSurfaceLook of(const VideoSurfaceInput& input, const SourceFrame* frame, bool thai);
};

// Draws the look into `area`; `timeMs` moves the signal card's pulse.
void paintVideoSurface(QPainter& painter, const QRectF& area, const VideoSurfaceLook& look, std::int64_t timeMs);

}  // namespace vlm::app
