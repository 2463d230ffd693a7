#pragma once

#include "views/program/program_frame_holds.h"
#include "views/program/render/video_surface.h"

#include <QWidget>

namespace vlm::app {

// A camera's live picture in a tile. It holds the camera's shared frame source at its own
// size while shown, so a tile decodes no more than it draws and a program switch reconnects
// nothing; an input naming the same source keeps the stream.
class TileVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit TileVideoSurface(QWidget* parent = nullptr);

    void setInput(const VideoSurfaceInput& input);
    // The status pill keeps clear of `width` at the right of its row (the tile's toggles); one too
    // wide for the rest of the row goes `drop` lower, under them.
    void keepPillRowClear(int width, int drop);
    const VideoSurfaceInput& input() const { return _input; }
    // What it paints now.
    VideoSurfaceLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _hold();

    VideoSurfaceInput _input;
    int _pillRowReserve = 0;
    int _pillRowDrop = 0;
    ProgramFrameHolds _holds;
};

}  // namespace vlm::app
