/*
 * Places items in rows that wrap. The private _arrange walks the items once, putting each at its
 * size hint and starting a new row when the next would pass the right edge. setGeometry runs it to
 * place the items, and heightForWidth runs it with apply false only to measure, so both use the
 * same wrapping rule. The layout deletes the items it still holds when it is destroyed; takeAt
 * hands an item back without deleting it.
 */
#include "views/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace vlm::app {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // Items given back through takeAt are no longer in _items, so only the items still held are
    // deleted here.
    for (QLayoutItem* item : _items)
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    _items.push_back(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? _items[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = _items[static_cast<std::size_t>(index)];
    _items.erase(_items.begin() + index);
    return item;
}

QSize FlowLayout::sizeHint() const
{
    // Reports the largest single item plus margins, because the real height depends on the width
    // and Qt asks heightForWidth for it.
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // A row wraps only once x has moved past the row start, so an item wider than the whole
        // area still gets a row to itself. Example: area from 0, 100 wide, items 60 wide, spacing
        // 8: the first sits at 0, x becomes 68, and 68 + 60 > 100 wraps the second.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spacing();
        rowHeight = std::max(rowHeight, hint.height());
    }
    // The height is counted from rect's top: the bottom of the last row minus rect.y plus the
    // bottom margin. The top margin is already inside y through area.y().
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}

}  // namespace vlm::app
