#pragma once

#include "models/audio_state.h"
#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace vlm::app {

// "Artist — Title", the title alone without an artist, empty without a track.
QString trackCaption(const AudioTrack* track);
// The queue entry after the current one; none past the end (no wrap-around).
const AudioTrack* upNextTrack(const AudioState& audio);

// Every shown lower third over the program, later ones on top.
class DraggableLowerThirds {
public:
    static constexpr double kMargin = 8;

    struct Item {
        QString id;
        QString firstLine;
        QString secondLine;
        // The bar's 8-pixel margin box as drawn: placed, then magnified by the scale.
        QRectF box;
        double scale = 1;
        const ProgramLowerThird* lowerThird = nullptr;
    };

    // Shown lower thirds with some text, in list order.
    static std::vector<Item> itemsOf(const ProgramSnapshot& snapshot, QSizeF canvas);
    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app
