#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vlm::app {

// Where the window goes when no place was saved: its inside at its natural size and its frame
// a little in from the screen's corner, both shrunk and moved as far as needed for the whole
// frame, title bar included, to stay inside the screen's available area.
struct FirstWindowPlace {
    static constexpr QSize kNaturalSize{1280, 720};
    static constexpr int kCornerInset = 10;

    // The inside's geometry for a frame of these margins.
    static QRect fit(const QRect& available, const QMargins& frame);
    // Places the window now, and once more when the window manager has framed it, as only then
    // is the title bar's height known.
    static void place(QWidget* window);
};

}  // namespace vlm::app
