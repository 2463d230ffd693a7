/*
 * A mouse-transparent layer covers its parent and follows the parent's resizes through an event
 * filter. It paints the page colour with alpha 1 minus the opacity; for example, an opacity of 0.3
 * paints the page colour at alpha 0.7.
 */
#include "views/widgets/dim_veil.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace vlm::app {

DimVeil::DimVeil(QRgb page, QWidget* parent) : QWidget(parent), _page(page)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // parent is used directly here, so it must not be null.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    hide();
}

void DimVeil::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == _opacity)
        return;
    _opacity = opacity;
    // At opacity 1 the veil would paint nothing, so it is hidden instead.
    setVisible(opacity < 1.0);
    // Raising on each change keeps the veil above siblings added after it.
    raise();
    update();
}

bool DimVeil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DimVeil::paintEvent(QPaintEvent*)
{
    QColor page = QColor::fromRgba(_page);
    page.setAlphaF(1.0 - _opacity);
    QPainter(this).fillRect(rect(), page);
}

}  // namespace vlm::app
