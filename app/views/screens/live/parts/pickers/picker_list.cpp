/*
 * Frameless vertical scroll list; callers fill body and rows, then call fit once.
 */
#include "views/screens/live/parts/pickers/picker_list.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

PickerList::PickerList(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _body = new QWidget(this);
    _rows = new QVBoxLayout(_body);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
}

void PickerList::fit(int maxHeight)
{
    // A trailing stretch keeps rows at the top. The minimum height is the body's hint capped at
    // maxHeight, so short lists need no scrolling.
    _rows->addStretch(1);
    setWidget(_body);
    setMaximumHeight(maxHeight);
    setMinimumHeight(std::min(maxHeight, _body->sizeHint().height()));
}

}  // namespace vlm::app
