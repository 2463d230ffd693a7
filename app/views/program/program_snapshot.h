#pragma once

#include "source_frame.h"
#include "viewmodels/camera/local_camera_vm_state.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vlm::app {

struct ProgramSnapshot;

// Start times of everything that moves, in epoch milliseconds, so a frame depends only on the
// time it is rendered for.
struct ProgramAnimation {
    // The program view being replaced while a transition plays; null when none plays.
    std::shared_ptr<const ProgramSnapshot> outgoing;
    std::int64_t transitionStartMs = 0;
    // Fade to black: the opacity it started from and when its target last changed.
    double fadeFromOpacity = 0.0;
    std::int64_t fadeChangedMs = 0;
    struct Burst {
        int number = 0;
        QString emoji;
        std::int64_t startMs = 0;
    };
    std::vector<Burst> bursts;
    // When the ticker's current text started its first lap.
    std::int64_t tickerStartMs = 0;
};

// Everything one program picture is drawn from. Immutable once built, so a worker thread can
// render it while the UI thread builds the next one.
struct ProgramSnapshot {
    LocalCameraVmState state;
    // Outside the Main role only the monitor's fallback surface is drawn.
    bool isMain = false;
    bool programLive = false;
    bool programIsLocal = false;
    bool broadcastActive = false;
    // The LIVE / PVW / IDLE pill on the program camera, and the no-picture marks of silent
    // cameras: the studio monitor's own picture only, never a frame that goes on air.
    bool showsStatusPill = false;
    bool thai = false;
    // Title of the fallback surface when there is no program camera.
    QString emptyLabel;
    // The now-playing caption lower thirds may follow.
    QString trackCaption;
    // The caption of the queue entry after the current one, for lower thirds that show it.
    QString upNextCaption;
    // Newest frame of every source drawn, by `sourceKeyFor`.
    QHash<QString, SourceFrame> sources;
    // Decoded files (program and slot images, logos, picture overlays) by path; a path that is
    // absent or maps to a null image draws its fallback.
    QHash<QString, QImage> pictures;
    ProgramAnimation animation;
};

// The key under which a source's frames are shared: the trimmed stream address when it has a
// playable one, "device:<id>" for this PC's own camera, empty when nothing can be shown.
QString sourceKeyFor(const LocalCameraSource& source, bool isLocal);

}  // namespace vlm::app
