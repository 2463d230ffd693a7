#include "views/widgets/pressable_surface.h"

#include <QMouseEvent>

namespace vlm::app {

PressableSurface::PressableSurface(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
}

void PressableSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _isPressed = true;
    update();
}

void PressableSurface::mouseReleaseEvent(QMouseEvent* event)
{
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

}  // namespace vlm::app
