/*
 * Draws a named widget straight into a fixed-size RGBA image and wraps it as a program capture.
 * The scale is chosen by the fit mode, and the widget is rendered once through a translated and
 * scaled painter. capturedFrameOf then turns the image into a frame.
 */
#include "boundary_frame_capture.h"

#include "views/widgets/named_widgets.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace vlm::app {

QImage renderFittedFrame(QWidget* boundary, QSize size, FrameFit fit)
{
    if (boundary == nullptr || !boundary->isVisible() || size.isEmpty())
        return {};
    const QSize logical = boundary->size();
    if (logical.isEmpty())
        return {};
    QImage frame(size, QImage::Format_RGBA8888);
    // Black shows wherever the widget does not reach, such as contain's side bars.
    frame.fill(Qt::black);
    const qreal horizontal = static_cast<qreal>(size.width()) / logical.width();
    const qreal vertical = static_cast<qreal>(size.height()) / logical.height();
    // For example, a 400x300 widget into 1920x1080 gives 4.8 and 3.6. Cover takes 4.8, so the
    // height grows to 1440 and is clipped. Contain takes 3.6, giving 1440 wide with 240 black on
    // each side.
    const qreal scale = fit == FrameFit::cover ? std::max(horizontal, vertical) : std::min(horizontal, vertical);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    // One scaling pass: the widget paints at output resolution, centred in the frame.
    painter.translate((size.width() - logical.width() * scale) / 2.0, (size.height() - logical.height() * scale) / 2.0);
    painter.scale(scale, scale);
    boundary->render(&painter, QPoint(), QRegion(QRect(QPoint(0, 0), logical)),
                     QWidget::DrawChildren | QWidget::DrawWindowBackground);
    painter.end();
    return frame;
}

ProgramCapture fittedBoundaryFrameCapture(const QString& label, int width, int height, FrameFit fit)
{
    // The label is looked up on every capture, so a widget shown later or replaced is found; the
    // task never suspends.
    return [label, size = QSize(width, height), fit]() -> QCoro::Task<std::optional<CapturedProgramFrame>> {
        co_return capturedFrameOf(renderFittedFrame(NamedWidgets::find(label), size, fit));
    };
}

}  // namespace vlm::app
