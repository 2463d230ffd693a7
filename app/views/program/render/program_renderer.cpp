/*
 * Composes one program frame. On the Main role it paints the switcher picture, colour-filtered
 * when a filter is set, then the vignette, the graphics under and over the slate card, the
 * fade-to-black veil and the rounded corners, all clipped to the canvas. Outside Main it paints
 * only the monitor fallback. renderFrame runs render into a black ARGB32 image whose logical
 * canvas has a fixed width, then hands the pixels back in RGBA byte order. layout reports the same
 * areas without painting anything.
 */
#include "views/program/program_renderer.h"

#include "views/program/graphics/program_graphics.h"
#include "views/program/render/band_fill.h"
#include "views/program/render/canvas_corners.h"
#include "views/program/render/colour_matrix.h"
#include "views/program/render/device_pixels.h"
#include "views/program/render/fade_to_black.h"
#include "views/program/render/offscreen_layer.h"
#include "views/program/render/program_geometry.h"
#include "views/program/render/program_switcher.h"
#include "views/program/render/program_view_painter.h"
#include "views/program/render/rgba_order.h"
#include "views/program/render/slate_card.h"
#include "views/program/render/vignette_painter.h"

#include <QPainter>

namespace vlm::app {

namespace {

// The image under the painter when it covers exactly `frame` with nothing between them: no
// clip of the caller's, no opacity, no blending mode.
QImage* wholeImageUnder(QPainter& painter, const QRectF& frame, bool callerClips)
{
    QPaintDevice* device = painter.device();
    // Filtering in place changes every pixel of the image. That is only right when the switcher's
    // output replaces the image outright. A caller clip would leave old pixels that then get
    // filtered, and an opacity or other blend would mix old content into the filtered result.
    if (callerClips || device == nullptr || device->devType() != QInternal::Image || painter.opacity() < 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // The canvas must map onto the whole device rectangle. A frame that covers only part of the
    // image, such as a small preview painted into a larger one, falls back to a layer.
    if (image->format() != QImage::Format_ARGB32_Premultiplied || deviceRectOf(painter, frame) != image->rect())
        return nullptr;
    return image;
}

// The program switcher, through the colour matrix when a filter is on; graphics above it
// are never filtered.
void paintProgramPicture(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs,
                         bool callerClips)
{
    const ProgramFilter filter = snapshot.state.programFx.filter;
    if (filter == ProgramFilter::none) {
        paintProgramSwitcher(painter, snapshot, canvas, timeMs);
        return;
    }
    const QRectF frame(QPointF(0, 0), canvas);
    // The switcher paints every pixel, so on a frame of its own the matrix can run in place,
    // sparing a frame-sized layer and its blend.
    if (QImage* image = wholeImageUnder(painter, frame, callerClips)) {
        paintProgramSwitcher(painter, snapshot, canvas, timeMs);
        applyColourMatrix(*image, filter);
        return;
    }
    // The layer starts uncleared because the switcher paints every pixel of it. The matrix then
    // touches only the layer, and drawOnto composites the result through the caller's clip and
    // opacity.
    OffscreenLayer program(painter, frame, OffscreenLayer::Start::uncleared);
    paintProgramSwitcher(program.painter(), snapshot, canvas, timeMs);
    applyColourMatrix(program.image(), filter);
    program.drawOnto(painter);
}

}  // namespace

QSizeF ProgramRenderer::canvasFor(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::portrait9x16:
        // The width stays fixed and the height follows the aspect. For example, a width of 360
        // would give a portrait height of 640.
        return {kCanvasWidth, kCanvasWidth * 16.0 / 9.0};
    case ProgramAspect::square1x1:
        return {kCanvasWidth, kCanvasWidth};
    case ProgramAspect::landscape16x9:
        break;
    }
    // Landscape, and any value the switch does not name, ends up as 16:9.
    return {kCanvasWidth, kCanvasWidth * 9.0 / 16.0};
}

void ProgramRenderer::render(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t timeMs)
{
    const QRectF frame(QPointF(0, 0), canvas);
    // This is read before the clip below is set, because after setClipRect hasClipping is always
    // true.
    const bool callerClips = painter.hasClipping();
    painter.save();
    // The intersect mode keeps the caller's clip while stopping anything outside the canvas, such
    // as the offset views of a slide, from drawing there.
    painter.setClipRect(frame, Qt::IntersectClip);
    if (!snapshot.isMain) {
        paintMonitorFallback(painter, snapshot, canvas, timeMs);
        painter.restore();
        return;
    }
    const ProgramFx& fx = snapshot.state.programFx;
    const double fadeOpacity = FadeToBlack::opacityAt(snapshot, timeMs);
    if (fadeOpacity >= 1.0) {
        // Fully faded: nothing below can show.
        painter.fillRect(frame, Qt::black);
    } else {
        paintProgramPicture(painter, snapshot, canvas, timeMs, callerClips);
        if (fx.vignetteEnabled)
            paintVignette(painter, frame);
        ProgramGraphics::paintUnderSlate(painter, snapshot, canvas, timeMs);
        if (fx.slate != ProgramSlate::none)
            paintSlateCard(painter, frame, fx.slate, QString::fromStdString(fx.slateText), snapshot.thai);
        ProgramGraphics::paintOverSlate(painter, snapshot, canvas, timeMs);
        // A partial fade darkens everything drawn so far, including the graphics and the slate
        // card.
        if (fadeOpacity > 0.0)
            fillInBands(painter, frame, QColor::fromRgbF(0, 0, 0, float(fadeOpacity)));
    }
    // The corners are treated in both branches, so a fully faded frame keeps the same outline.
    if (fx.roundedCorners)
        CanvasCorners::clear(painter, canvas);
    painter.restore();
}

QImage ProgramRenderer::renderFrame(const ProgramSnapshot& snapshot, QSize size, std::int64_t timeMs)
{
    if (size.isEmpty())
        return {};
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    // toRgbaOrder only swaps bytes, which needs opaque pixels. The black base keeps every pixel
    // opaque, even where render leaves corners cleared.
    frame.fill(Qt::black);
    // The canvas takes the frame's own shape, so nothing is ever stretched.
    const QSizeF canvas(kCanvasWidth, kCanvasWidth * size.height() / size.width());
    {
        QPainter painter(&frame);
        painter.scale(size.width() / canvas.width(), size.height() / canvas.height());
        render(painter, snapshot, canvas, timeMs);
        // The broadcast is opaque: black shows through the rounded corners.
        CanvasCorners::fillBehind(painter, canvas, Qt::black);
    }
    // The painter's scope has ended by this point, so all painting is finished before the bytes
    // are rearranged.
    toRgbaOrder(frame);
    return frame;
}

ProgramLayoutPass ProgramRenderer::layout(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    ProgramLayoutPass pass;
    // The fallback fills the whole canvas with one camera, so the primary area is the canvas.
    // Three empty cells keep the same count that ProgramGeometry gives, and no overlay boxes are
    // reported.
    if (!snapshot.isMain) {
        pass.primary = QRectF(QPointF(0, 0), canvas);
        pass.cells.assign(3, QRectF());
        return pass;
    }
    const ProgramGeometry geometry = ProgramGeometry::of(snapshot.state, canvas);
    pass.primary = geometry.primary;
    pass.cells.assign(geometry.cells.begin(), geometry.cells.end());
    pass.overlays = ProgramGraphics::overlayBoxes(snapshot, canvas);
    return pass;
}

}  // namespace vlm::app
