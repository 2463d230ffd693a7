#pragma once

#include "views/program/program_renderer.h"
#include "views/program/program_snapshot.h"

#include <QHash>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace vlm::app {

// Every graphic over the program picture at its place in the stack; all of them are
// functions of the snapshot and the render time.
class ProgramGraphics {
public:
    // Film grain: over the vignette, under the slate.
    static void paintUnderSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
    // Lower thirds, scoreboard, clock, logo, pictures, social overlay, ticker, standby card and
    // emoji bursts: over the slate, under the fade to black.
    static void paintOverSlate(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
    // The boxes of what the operator can move, bottom to top.
    static std::vector<ProgramLayoutPass::OverlayBox> overlayBoxes(const ProgramSnapshot& snapshot, QSizeF canvas);
    // The picture files the graphics draw, by trimmed path, with the box in output pixels each
    // has to cover at most, so none is decoded larger than drawn.
    static QHash<QString, QSize> picturesWanted(const ProgramFx& fx, QSize output);
};

}  // namespace vlm::app
