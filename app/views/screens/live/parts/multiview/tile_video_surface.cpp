/*
 * Draws one camera's picture by holding its frame source through ProgramFrameHolds and painting it
 * with paintVideoSurface. A hold exists only while the widget is shown, has a non-empty size and
 * has a source. It is renewed on show, on resize and on any change of source, locality or
 * activity, and hiding drops it. Each change of frames triggers a repaint.
 */
#include "views/screens/live/parts/multiview/tile_video_surface.h"

#include "l10n/app_localizations.h"
#include "views/program/program_source_choice.h"

#include <QDateTime>
#include <QPainter>

namespace vlm::app {

TileVideoSurface::TileVideoSurface(QWidget* parent) : QWidget(parent)
{
    connect(&_holds, &ProgramFrameHolds::framesChanged, this, qOverload<>(&QWidget::update));
}

void TileVideoSurface::setInput(const VideoSurfaceInput& input)
{
    // Only these fields affect the hold; the label, accent and text flags just repaint.
    const bool sourceChanged = input.source != _input.source || input.isLocal != _input.isLocal
                               || input.active != _input.active;
    _input = input;
    if (sourceChanged)
        _hold();
    update();
}

void TileVideoSurface::_hold()
{
    // Holding the empty set releases any earlier hold.
    if (!isVisible() || !_input.source || size().isEmpty()) {
        _holds.holdExactly({});
        return;
    }
    ProgramFrameHolds::Use use;
    use.source = drawnSourceFor(*_input.source, _input.isLocal);
    // The box is in device pixels: 200 x 150 at a ratio of 2 asks for 400 x 300.
    use.box = (QSizeF(size()) * devicePixelRatioF()).toSize();
    use.active = _input.active;
    _holds.holdExactly({use});
}

VideoSurfaceLook TileVideoSurface::look() const
{
    // With no source, no frame is looked up and the look gets a null frame.
    const SourceFrame frame =
        _input.source ? _holds.frameOf(drawnSourceFor(*_input.source, _input.isLocal).key) : SourceFrame{};
    VideoSurfaceLook look =
        VideoSurfaceLook::of(_input, _input.source ? &frame : nullptr, AppLocalizations::current().isThai());
    look.pillRowReserve = _pillRowReserve;
    look.pillRowDrop = _pillRowDrop;
    return look;
}

void TileVideoSurface::keepPillRowClear(int width, int drop)
{
    // This is called on every overlay placement; unchanged values skip the repaint.
    if (width == _pillRowReserve && drop == _pillRowDrop)
        return;
    _pillRowReserve = width;
    _pillRowDrop = drop;
    update();
}

void TileVideoSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintVideoSurface(painter, QRectF(rect()), look(), QDateTime::currentMSecsSinceEpoch());
}

void TileVideoSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _hold();
}

void TileVideoSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // isVisible() is already true at this point, so _hold takes the source.
    _hold();
}

void TileVideoSurface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _holds.holdExactly({});
}

}  // namespace vlm::app
