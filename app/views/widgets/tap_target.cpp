/*
 * Turns left-button presses into either tapped() or longPressed(). A single-shot timer runs from
 * the press. _pressed stays true until the hold fires, the pointer moves too far, or the button is
 * released. A release only counts as a tap while _pressed is still true.
 */
#include "views/widgets/tap_target.h"

#include "views/widgets/press_keys.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

namespace vlm::app {

TapTarget::TapTarget(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    _holdTimer.setSingleShot(true);
    _holdTimer.setInterval(kLongPressMs);
    connect(&_holdTimer, &QTimer::timeout, this, [this]() {
        // Clearing _pressed before emitting sends the later release to the base class, so no tap
        // follows.
        _pressed = false;
        emit longPressed();
    });
}

void TapTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    _pressed = true;
    _pressPosition = event->position();
    _holdTimer.start();
    event->accept();
}

void TapTarget::mouseMoveEvent(QMouseEvent* event)
{
    // A press at (10,10) moved to (25,25) has travelled about 21.2 px, which is past 18, so the
    // press is dropped.
    if (_pressed && QLineF(_pressPosition, event->position()).length() > kMoveSlop) {
        _pressed = false;
        _holdTimer.stop();
    }
    QWidget::mouseMoveEvent(event);
}

void TapTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _pressed = false;
    _holdTimer.stop();
    event->accept();
    // A release outside the widget ends the press without a tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void TapTarget::keyPressEvent(QKeyEvent* event)
{
    // A key a focused child left unhandled comes up here; it is not for this control.
    if (!hasFocus() || !isPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit tapped();
}

}  // namespace vlm::app
