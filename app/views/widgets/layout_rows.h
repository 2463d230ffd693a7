#pragma once

#include <QLayout>
#include <QWidget>

#include <vector>

namespace vlm::app {

// The widgets of type Row that a layout holds, in order.
template <typename Row>
std::vector<Row*> rowsIn(const QLayout* layout)
{
    std::vector<Row*> result;
    for (int index = 0; index < layout->count(); ++index) {
        if (auto* row = qobject_cast<Row*>(layout->itemAt(index)->widget()))
            result.push_back(row);
    }
    return result;
}

// Takes every Row out of the layout. A row may be the sender of the signal being handled,
// so it is hidden now and deleted once control is back in the event loop.
template <typename Row>
void discardRows(QLayout* layout)
{
    for (auto* row : rowsIn<Row>(layout)) {
        layout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
}

}  // namespace vlm::app
