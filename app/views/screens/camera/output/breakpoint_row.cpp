/*
 * Switches one box layout between left-to-right and top-to-bottom as the widget's width crosses
 * the breakpoint; children added with stretch 1 share a row evenly.
 */
#include "views/screens/camera/output/breakpoint_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace vlm::app {

// Starts stacked, so isRow is false until the first resize.
BreakpointRow::BreakpointRow(int breakpoint, int spacing, QWidget* parent)
    : QWidget(parent), _breakpoint(breakpoint), _layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(spacing);
}

void BreakpointRow::addWidget(QWidget* widget)
{
    _layout->addWidget(widget, 1, Qt::AlignTop);
}

bool BreakpointRow::isRow() const
{
    return _layout->direction() == QBoxLayout::LeftToRight;
}

void BreakpointRow::resizeEvent(QResizeEvent* event)
{
    // A width equal to the breakpoint counts as wide: 640 against 640 gives a row.
    const QBoxLayout::Direction direction =
        event->size().width() >= _breakpoint ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction != _layout->direction())
        _layout->setDirection(direction);
    QWidget::resizeEvent(event);
}

}  // namespace vlm::app
