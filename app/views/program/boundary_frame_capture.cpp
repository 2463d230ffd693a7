#include "boundary_frame_capture.h"

#include "views/shell/named_widgets.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vlm::app {

QImage renderFittedFrame(QWidget* boundary, QSize size, FrameFit fit)
{
    if (boundary == nullptr || !boundary->isVisible() || size.isEmpty())
        return {};
    const QSize logical = boundary->size();
    if (logical.isEmpty())
        return {};
    QImage frame(size, QImage::Format_RGBA8888);
    frame.fill(Qt::black);
    const qreal horizontal = static_cast<qreal>(size.width()) / logical.width();
    const qreal vertical = static_cast<qreal>(size.height()) / logical.height();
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

namespace {

std::optional<CapturedProgramFrame> frameOf(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // The frame is opaque RGBA with rows packed tight, which the format gives for any width.
    CapturedProgramFrame frame;
    frame.width = image.width();
    frame.height = image.height();
    frame.rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(frame.rgba.data() + rowBytes * static_cast<std::size_t>(row), image.constScanLine(row), rowBytes);
    return frame;
}

}  // namespace

ProgramCapture fittedBoundaryFrameCapture(const QString& label, int width, int height, FrameFit fit)
{
    return [label, size = QSize(width, height), fit]() -> QCoro::Task<std::optional<CapturedProgramFrame>> {
        co_return frameOf(renderFittedFrame(NamedWidgets::find(label), size, fit));
    };
}

ProgramCapture resilientProgramCapture(const QString& label, int width, int height)
{
    auto fitted = fittedBoundaryFrameCapture(label, width, height, FrameFit::cover);
    auto last = std::make_shared<std::optional<CapturedProgramFrame>>();
    return [fitted, last]() -> QCoro::Task<std::optional<CapturedProgramFrame>> {
        // Locals, so the awaited work never reads the lambda's own copies.
        auto capture = fitted;
        auto remembered = last;
        std::optional<CapturedProgramFrame> frame = co_await capture();
        if (frame)
            *remembered = frame;
        // A copy: a returned lvalue would be moved from, emptying the remembered frame.
        std::optional<CapturedProgramFrame> repeated = *remembered;
        co_return repeated;
    };
}

}  // namespace vlm::app
