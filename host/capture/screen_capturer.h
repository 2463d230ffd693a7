#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace vlm {

// Draws the primary display, scaled to fit and centred with black bars, into an RGBA picture of
// the program-video size. Runs on the UI thread (the display grab must). Needs a GUI application
// on a platform that can read the screen (X11); elsewhere every capture fails.
class ScreenCapturer {
public:
    // On true the buffer holds exactly width x height x 4 bytes of R, G, B, A (A = 255), rows top to
    // bottom. On false it is left as it was: no GUI application, no primary screen, a grab that
    // gave nothing, or a size of 0 or less.
    bool capture(int width, int height, std::vector<std::uint8_t>& buffer);

    // Frees the drawing surface; the next capture makes a new one.
    void release();

    int surfaceWidth() const { return _surface.width(); }
    int surfaceHeight() const { return _surface.height(); }
    // How many surfaces were made so far; the same number after a capture means it was kept.
    std::uint64_t surfacesMade() const { return _surfacesMade; }

private:
    // 0xffRRGGBB pixels, the picture before it is laid out as R, G, B, A bytes.
    QImage _surface;
    std::uint64_t _surfacesMade = 0;
};

}  // namespace vlm
