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
    ProgramFrameHolds _holds;
};

}  // namespace vlm::app
