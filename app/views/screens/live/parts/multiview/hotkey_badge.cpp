/*
 * Draws a small bold white label on a dark rounded plate. The plate is painted first, and then
 * QLabel draws the text on top of it.
 */
#include "views/screens/live/parts/multiview/hotkey_badge.h"

#include <QPainter>

namespace vlm::app {

HotkeyBadge::HotkeyBadge(QWidget* parent) : QLabel(parent)
{
    QFont font = this->font();
    font.setPixelSize(11);
    font.setBold(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAlignment(Qt::AlignCenter);
    // The rim and the padding around the number.
    setContentsMargins(6, 2, 6, 2);
    // Clicks pass through the badge to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HotkeyBadge::paintEvent(QPaintEvent* event)
{
    {
        // This painter is scoped so it ends before QLabel::paintEvent opens its own painter on the
        // same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 71), 1));
        painter.setBrush(QColor(0, 0, 0, 158));
        // The half-pixel inset places the 1 px rim on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    QLabel::paintEvent(event);
}

}  // namespace vlm::app
