/*
 * A focusable widget that tracks pressed and hovered state for subclasses to paint, and calls its
 * onTap callback for a left click released inside it or for a press key while it has focus.
 */
#include "views/widgets/pressable_surface.h"

#include "views/widgets/press_keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vlm::app {

PressableSurface::PressableSurface(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
    setFocusPolicy(Qt::StrongFocus);
}

void PressableSurface::mousePressEvent(QMouseEvent* event)
{
    // Other buttons neither press nor tap.
    if (event->button() != Qt::LeftButton)
        return;
    _isPressed = true;
    update();
}

void PressableSurface::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that follows a left press here counts; a release outside the rectangle clears
    // the pressed state without tapping.
    if (event->button() != Qt::LeftButton || !_isPressed)
        return;
    _isPressed = false;
    update();
    if (rect().contains(event->position().toPoint()) && _onTap)
        _onTap();
}

void PressableSurface::enterEvent(QEnterEvent*)
{
    _isHovered = true;
    update();
}

void PressableSurface::leaveEvent(QEvent*)
{
    _isHovered = false;
    update();
}

void PressableSurface::keyPressEvent(QKeyEvent* event)
{
    // A key a focused child left unhandled comes up here; it is not for this control.
    if (!hasFocus() || !isPressKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (_onTap)
        _onTap();
}

}  // namespace vlm::app
