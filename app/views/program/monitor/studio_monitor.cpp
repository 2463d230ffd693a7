/*
 * Shows the program in a rounded, bordered widget whose picture box keeps the program's aspect and
 * is centred horizontally below the top margin. A picture is made at the box's device pixel size,
 * either by scaling the current tap frame on the program worker or by rendering the snapshot on
 * the UI thread. Only one picture is made at a time: requests during a drawing mark it stale, and
 * one fresh drawing follows. A timer requests pictures while the program moves and no tap frame
 * shows. Mouse, wheel and pinch input is mapped to canvas coordinates for OverlayGestures, and a
 * press that does not drag is a tap that asks to assign a layout slot or the program source.
 */
#include "studio_monitor.h"

#include "util/launch_task.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_render_worker.h"
#include "views/program/program_renderer.h"
#include "views/program/render/program_motion.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Width over height of the picture box; any aspect other than the two named ones gets 16:9.
double aspectRatio(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::portrait9x16:
        return 9.0 / 16.0;
    case ProgramAspect::square1x1:
        return 1.0;
    case ProgramAspect::landscape16x9:
        break;
    }
    return 16.0 / 9.0;
}

QColor mix(const QColor& from, const QColor& to, double progress)
{
    // Each channel goes linearly from `from` to `to` and is rounded: progress 0.5 from 0 to 255
    // gives 127.5, rounded to 128.
    const auto channel = [progress](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * progress)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

}  // namespace

StudioMonitor::StudioMonitor(QWidget* parent)
    : QWidget(parent), _borderFrom(QColor::fromRgba(kIdleBorder)), _borderTo(QColor::fromRgba(kIdleBorder))
{
    setObjectName(QStringLiteral("studioMonitor"));
    // Not opaque: the rounded corners leave the parent's background showing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height follows width through heightForWidth, so layouts keep the program's aspect.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _border.setDuration(kBorderAnimationMs);
    _border.setStartValue(0.0);
    _border.setEndValue(1.0);
    _border.setEasingCurve(QEasingCurve::OutCubic);
    // Every step of the animation repaints, since borderColor and borderWidth read its current
    // value.
    connect(&_border, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    // The refresh runs at the tap's frame period.
    _refresh.setInterval(ProgramFrameTap::kPeriodMs);
    connect(&_refresh, &QTimer::timeout, this, [this]() {
        // While the tap runs, its frames keep the picture moving.
        if (!_showsTapFrame())
            _requestPicture();
    });
    grabGesture(Qt::PinchGesture);
}

// The flag is shared with drawing coroutines, so one resuming after the widget is gone sees this
// and touches nothing of it.
StudioMonitor::~StudioMonitor()
{
    *_alive = false;
}

void StudioMonitor::setSnapshot(std::shared_ptr<const ProgramSnapshot> snapshot)
{
    const ProgramAspect before = _aspect();
    _snapshot = std::move(snapshot);
    // Only an aspect change resizes the widget and drops the old picture, which no longer fits the
    // box; a picture is requested either way.
    if (_aspect() != before) {
        updateGeometry();
        _picture = QImage();
        update();
    }
    _requestPicture();
}

ProgramAspect StudioMonitor::_aspect() const
{
    // Without a snapshot the monitor lays out as 16:9.
    return _snapshot ? _snapshot->state.programFx.aspect : ProgramAspect::landscape16x9;
}

void StudioMonitor::setLive(bool isLive)
{
    if (isLive == _isLive)
        return;
    _isLive = isLive;
    // From wherever the border is now, so a quick toggle never jumps.
    _borderFrom = borderColor();
    _borderWidthFrom = borderWidth();
    _borderTo = QColor::fromRgba(isLive ? kLiveBorder : kIdleBorder);
    _borderWidthTo = isLive ? 2.0 : 1.0;
    // Restarting gives the new target the full duration, starting from the colour and width
    // captured above.
    _border.stop();
    _border.start();
}

void StudioMonitor::showTapFrame(const QImage& frame)
{
    _tapFrame = frame;
    _hasTapFrame = true;
    _requestPicture();
}

void StudioMonitor::clearTapFrame()
{
    _tapFrame = QImage();
    _hasTapFrame = false;
    _requestPicture();
}

void StudioMonitor::setProgramFxAccess(ProgramFxAccess access)
{
    _gestures.setAccess(std::move(access));
}

QRectF StudioMonitor::pictureBox() const
{
    const double ratio = aspectRatio(_aspect());
    // The margin is taken off both sides; a widget smaller than the margins gives zero, never a
    // negative size.
    const double availableWidth = std::max(0, width() - 2 * kMargin);
    const double availableHeight = std::max(0, height() - 2 * kMargin);
    double boxWidth = availableWidth;
    double boxHeight = boxWidth / ratio;
    // The box is width-bound first and height-bound when that is too tall: 400 by 300 available
    // gives 400 by 225 at 16:9, and 168.75 by 300 at 9:16.
    if (boxHeight > availableHeight) {
        boxHeight = availableHeight;
        boxWidth = boxHeight * ratio;
    }
    // Centred horizontally with its top at the margin; spare height stays below the box.
    return {kMargin + (availableWidth - boxWidth) / 2.0, static_cast<double>(kMargin), boxWidth, boxHeight};
}

std::optional<QPointF> StudioMonitor::canvasPoint(QPointF position) const
{
    const QRectF box = pictureBox();
    // A point outside the picture, or any point when the box has no area, is no canvas point.
    if (box.isEmpty() || !box.contains(position))
        return std::nullopt;
    return _toCanvas(position);
}

QPointF StudioMonitor::_toCanvas(QPointF position) const
{
    // Maps any position, outside the box too, so a drag can run past the picture's edge.
    return (position - pictureBox().topLeft()) * _canvasPerPixel();
}

double StudioMonitor::_canvasPerPixel() const
{
    const QRectF box = pictureBox();
    // Canvas pixels per widget pixel; 0 for a box with no width, which maps every position to the
    // canvas origin.
    return box.width() > 0 ? ProgramRenderer::kCanvasWidth / box.width() : 0.0;
}

QSizeF StudioMonitor::_canvas() const
{
    // No picture, no canvas: gestures then change nothing.
    return pictureBox().isEmpty() ? QSizeF() : ProgramRenderer::canvasFor(_aspect());
}

OverlayGestures::Overlays StudioMonitor::_overlays() const
{
    // Boxes are in canvas coordinates from a fresh layout of the current snapshot; none without a
    // snapshot or a box.
    if (!_snapshot || pictureBox().isEmpty())
        return {};
    return ProgramRenderer::layout(*_snapshot, _canvas()).overlays;
}

std::vector<ProgramLayoutPass::OverlayBox> StudioMonitor::overlayBoxes() const
{
    std::vector<ProgramLayoutPass::OverlayBox> boxes = _overlays();
    // The inverse scale plus the box's corner turns canvas boxes into widget rectangles; with no
    // box width every box collapses to zero size at the corner.
    const double pixelsPerCanvas = _canvasPerPixel() > 0 ? 1 / _canvasPerPixel() : 0.0;
    const QPointF origin = pictureBox().topLeft();
    for (ProgramLayoutPass::OverlayBox& overlay : boxes)
        overlay.box = QRectF(origin + overlay.box.topLeft() * pixelsPerCanvas, overlay.box.size() * pixelsPerCanvas);
    return boxes;
}

QImage StudioMonitor::shownPicture() const
{
    return _picture;
}

bool StudioMonitor::isShowingTapFrame() const
{
    return _showsTapFrame();
}

bool StudioMonitor::_showsTapFrame() const
{
    // A tap keeps the size it started with; after an aspect change its frames would be stretched.
    if (!_hasTapFrame || _tapFrame.isNull())
        return false;
    const double frameRatio = static_cast<double>(_tapFrame.width()) / _tapFrame.height();
    // A frame matches within 0.01 of the program's ratio: 1080 by 1920 (0.5625) matches 9:16 but
    // not 1:1.
    return std::abs(frameRatio - aspectRatio(_aspect())) < 0.01;
}

QColor StudioMonitor::borderColor() const
{
    // At rest the end value stands, so the target colour shows.
    const double progress = _border.state() == QAbstractAnimation::Running ? _border.currentValue().toDouble() : 1.0;
    return mix(_borderFrom, _borderTo, progress);
}

double StudioMonitor::borderWidth() const
{
    const double progress = _border.state() == QAbstractAnimation::Running ? _border.currentValue().toDouble() : 1.0;
    return _borderWidthFrom + (_borderWidthTo - _borderWidthFrom) * progress;
}

bool StudioMonitor::hasHeightForWidth() const
{
    return true;
}

int StudioMonitor::heightForWidth(int width) const
{
    // Rounded up, so the box never lacks a pixel of height; the margins are added back on both
    // sides.
    return static_cast<int>(std::ceil((width - 2 * kMargin) / aspectRatio(_aspect()))) + 2 * kMargin;
}

QSize StudioMonitor::sizeHint() const
{
    // At the hint size the box is as wide as the canvas, one widget pixel per canvas pixel.
    const int width = static_cast<int>(ProgramRenderer::kCanvasWidth) + 2 * kMargin;
    return {width, heightForWidth(width)};
}

QSize StudioMonitor::_boxPixels() const
{
    const QRectF box = pictureBox();
    const double ratio = devicePixelRatioF();
    // In device pixels: on a screen with ratio 2, a 400 by 225 box asks for 800 by 450.
    return QSize(static_cast<int>(std::lround(box.width() * ratio)), static_cast<int>(std::lround(box.height() * ratio)));
}

void StudioMonitor::_followTime()
{
    // Time is followed only while the widget is visible, no tap frame shows, and the snapshot
    // moves at this moment.
    const bool moves = isVisible() && !_showsTapFrame() && _snapshot &&
                       programMovesAt(*_snapshot, QDateTime::currentMSecsSinceEpoch());
    if (!moves)
        _refresh.stop();
    else if (!_refresh.isActive())
        _refresh.start();
}

void StudioMonitor::_requestPicture()
{
    _followTime();
    // A request during a drawing only marks the picture stale; the drawing requests again when it
    // ends.
    if (_isDrawing) {
        _isStale = true;
        return;
    }
    // Nothing is drawn while hidden, with an empty box, or with neither a matching tap frame nor a
    // snapshot.
    if (!isVisible() || _boxPixels().isEmpty() || (!_showsTapFrame() && !_snapshot))
        return;
    launch(_drawPicture());
}

QCoro::Task<void> StudioMonitor::_drawPicture()
{
    _isDrawing = true;
    _isStale = false;
    // Every input is copied before the await, so changes while scaling never mix into this
    // picture; the shared flag is the only thing read once the widget may be gone.
    std::shared_ptr<bool> alive = _alive;
    const QSize pixels = _boxPixels();
    const QImage tapFrame = _tapFrame;
    const bool fromTap = _showsTapFrame();
    std::shared_ptr<const ProgramSnapshot> snapshot = _snapshot;
    const std::int64_t timeMs = QDateTime::currentMSecsSinceEpoch();
    QImage picture;
    if (fromTap) {
        std::function<QImage()> scale = [pixels, tapFrame]() {
            return tapFrame.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        // Scaling runs on the program worker, and this coroutine resumes on its result.
        QCoro::Task<QImage> scaling = runOnProgramWorker<QImage>(std::move(scale));
        picture = co_await std::move(scaling);
    } else {
        // Drawn here at the box's size: drawn on a worker beside the UI's own painting, the
        // renderer corrupted the heap.
        picture = ProgramRenderer::renderFrame(*snapshot, pixels, timeMs);
    }
    // A widget destroyed while scaling returns at once, touching no member.
    if (!*alive)
        co_return;
    _isDrawing = false;
    // A picture made for another box or source is not shown; a fresh one follows.
    if (!picture.isNull() && picture.size() == _boxPixels() && fromTap == _showsTapFrame()) {
        // Marked with the screen's ratio so paintEvent draws it at the box's logical size.
        picture.setDevicePixelRatio(devicePixelRatioF());
        _picture = picture;
        update();
        emit pictureShown();
    }
    // However many requests came during the drawing, exactly one new drawing follows.
    if (_isStale)
        _requestPicture();
}

void StudioMonitor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = borderWidth();
    // Inset by half the pen width so the whole stroke stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(borderColor(), border));
    painter.setBrush(QColor::fromRgba(kBackground));
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    // Until a first picture arrives, only the frame and background show.
    if (_picture.isNull())
        return;
    const QRectF box = pictureBox();
    // The picture has the box's pixel size, so this is a plain copy.
    painter.drawImage(box.topLeft(), _picture);
}

void StudioMonitor::mousePressEvent(QMouseEvent* event)
{
    const std::optional<QPointF> point = canvasPoint(event->position());
    // Other buttons and presses outside the picture go on to QWidget.
    if (event->button() != Qt::LeftButton || !point)
        return QWidget::mousePressEvent(event);
    // The result is not used: a press on no overlay still becomes a tap on release.
    _gestures.press(_overlays(), _canvas(), *point);
}

void StudioMonitor::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    // Past the picture's edge the drag goes on, so an overlay can be pushed into its corner.
    _gestures.move(_toCanvas(event->position()));
}

void StudioMonitor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A press that moved an overlay is no tap.
    if (_gestures.release())
        return;
    // A release outside the picture, or without a snapshot, is passed on.
    if (!_tapAt(event->position()))
        QWidget::mouseReleaseEvent(event);
}

bool StudioMonitor::_tapAt(QPointF position)
{
    const std::optional<QPointF> point = canvasPoint(position);
    if (!point || !_snapshot)
        return false;
    // Laid out at the canvas size, whatever the box's size, since the point is in canvas units.
    const ProgramLayoutPass layout = ProgramRenderer::layout(*_snapshot, ProgramRenderer::canvasFor(_aspect()));
    // Cells lie over the primary area (a picture-in-picture inset), so they are hit first.
    for (std::size_t slot = 0; slot < layout.cells.size(); ++slot) {
        if (layout.cells[slot].contains(*point)) {
            emit assignLayoutSlotRequested(static_cast<int>(slot));
            return true;
        }
    }
    // A tap inside the picture that hits no cell is consumed even when it misses the primary area.
    if (layout.primary.contains(*point))
        emit assignProgramSourceRequested();
    return true;
}

void StudioMonitor::wheelEvent(QWheelEvent* event)
{
    const std::optional<QPointF> point = canvasPoint(event->position());
    // Outside the overlays the wheel is left to whatever holds the monitor.
    if (!point || !_gestures.wheel(_overlays(), *point, wheelScrollDown(event->angleDelta(), event->pixelDelta())))
        return QWidget::wheelEvent(event);
    event->accept();
}

bool StudioMonitor::event(QEvent* event)
{
    // Touch pinches arrive as gesture events and touchpad pinches as native gestures; both stop
    // here.
    if (event->type() == QEvent::Gesture) {
        _pinchGesture(event);
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        _nativeGesture(event);
        return true;
    }
    return QWidget::event(event);
}

void StudioMonitor::_pinchGesture(QEvent* event)
{
    auto* gestures = static_cast<QGestureEvent*>(event);
    auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    // Accepted whether or not an overlay lies under the pinch.
    gestures->accept(pinch);
    // The pinch's points are on the screen.
    if (pinch->state() == Qt::GestureStarted)
        _gestures.beginPinch(_overlays(), _canvas(), _toCanvas(mapFromGlobal(pinch->startCenterPoint())));
    // The start event is also applied as an update, so its first factor takes effect at once.
    if (pinch->state() == Qt::GestureStarted || pinch->state() == Qt::GestureUpdated)
        _gestures.updatePinch((pinch->centerPoint() - pinch->lastCenterPoint()) * _canvasPerPixel(),
                              pinch->totalScaleFactor());
    if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
        _gestures.endPinch();
}

void StudioMonitor::_nativeGesture(QEvent* event)
{
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    event->accept();
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        // The running total restarts at 1 for each new zoom.
        _nativeZoom = 1;
        _gestures.beginPinch(_overlays(), _canvas(), _toCanvas(gesture->position()));
        break;
    case Qt::ZoomNativeGesture:
        // A zoom whose begin went elsewhere starts here.
        if (!_gestures.isPinching()) {
            _nativeZoom = 1;
            _gestures.beginPinch(_overlays(), _canvas(), _toCanvas(gesture->position()));
        }
        // Each zoom event gives the step since the last one.
        _nativeZoom *= 1 + gesture->value();
        // A native zoom carries no focal movement, so only the scale changes.
        _gestures.updatePinch(QPointF(), _nativeZoom);
        break;
    case Qt::EndNativeGesture:
        _gestures.endPinch();
        break;
    default:
        break;
    }
}

void StudioMonitor::resizeEvent(QResizeEvent*)
{
    // A new size needs a picture at the new box size.
    _requestPicture();
}

void StudioMonitor::showEvent(QShowEvent*)
{
    // Pictures are skipped while hidden, so a shown widget asks for one.
    _requestPicture();
}

void StudioMonitor::hideEvent(QHideEvent*)
{
    // Hidden, the refresh stops; showing again restarts it through _requestPicture.
    _refresh.stop();
}

}  // namespace vlm::app
