#pragma once

#include "views/program/program_snapshot.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace vlm::app {

// A 26-pixel bar along the bottom edge with the text crossing it from right to left.
class NewsTicker {
public:
    static constexpr double kBarHeight = 26;

    // The lap time in milliseconds: 0.16 s per UTF-16 unit of the trimmed text, 6 to 40 s.
    static std::int64_t durationFor(const QString& text);
    // The text's left edge in a bar `barWidth` wide for a text `textWidth` wide, `elapsedMs`
    // after its first lap started.
    static double textLeftAt(double barWidth, double textWidth, std::int64_t lapMs, std::int64_t elapsedMs);
    static double textWidthOf(const QString& text);
    // The bar on `canvas` while the ticker shows; none while it is off or its text is blank.
    static std::optional<QRectF> barOf(const ProgramFx& fx, QSizeF canvas);

    static void paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs);
};

}  // namespace vlm::app
