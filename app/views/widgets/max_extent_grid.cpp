/*
 * A QLayout that owns its items in a vector and places them row by row in equal cells. columnsFor
 * and cellSizeFor derive the grid from the width alone. heightForWidth and setGeometry both use
 * them, so the height requested matches the cells placed. The destructor deletes the items still
 * held.
 */
#include "views/widgets/max_extent_grid.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vlm::app {

MaxExtentGrid::MaxExtentGrid(QWidget* parent, int maxExtent, double aspectRatio, int spacing)
    : QLayout(parent), _maxExtent(maxExtent), _aspectRatio(aspectRatio)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

MaxExtentGrid::~MaxExtentGrid()
{
    for (QLayoutItem* item : _items)
        delete item;
}

int MaxExtentGrid::columnsFor(int width, int maxExtent, int spacing)
{
    if (width <= 0)
        return 1;
    // Dividing by maxExtent + spacing and rounding up keeps cells near maxExtent: width 700,
    // extent 300 and spacing 8 give ceil(2.27) = 3 columns.
    return std::max(1, int(std::ceil(double(width) / double(maxExtent + spacing))));
}

QSize MaxExtentGrid::cellSizeFor(int width, int maxExtent, double aspectRatio, int spacing)
{
    const int columns = columnsFor(width, maxExtent, spacing);
    // Continuing that example: (700 - 2 * 8) / 3 = 228 px wide, and with aspect 16/9 that is 128
    // px high after flooring.
    const double cellWidth = std::max(0.0, double(width - (columns - 1) * spacing) / columns);
    return {int(std::floor(cellWidth)), int(std::floor(cellWidth / aspectRatio))};
}

bool MaxExtentGrid::moveWidget(QWidget* widget, int index)
{
    const auto at = [widget](QLayoutItem* item) { return item->widget() == widget; };
    // A widget already at the requested index returns false without invalidating.
    if (index >= 0 && index < count() && at(_items[std::size_t(index)]))
        return false;
    const auto found = std::find_if(_items.begin(), _items.end(), at);
    if (found == _items.end())
        return false;
    QLayoutItem* item = *found;
    _items.erase(found);
    // The index is clamped after the erase, so any index past the end puts the widget last.
    _items.insert(_items.begin() + std::clamp<qsizetype>(index, 0, qsizetype(_items.size())), item);
    invalidate();
    return true;
}

void MaxExtentGrid::retireWidget(QWidget* widget)
{
    removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

void MaxExtentGrid::addItem(QLayoutItem* item)
{
    _items.push_back(item);
}

int MaxExtentGrid::count() const
{
    return int(_items.size());
}

QLayoutItem* MaxExtentGrid::itemAt(int index) const
{
    return index >= 0 && index < count() ? _items[std::size_t(index)] : nullptr;
}

QLayoutItem* MaxExtentGrid::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = _items[std::size_t(index)];
    _items.erase(_items.begin() + index);
    return item;
}

QSize MaxExtentGrid::sizeHint() const
{
    // The hint is two maximum cells and one gap wide: extent 300 and spacing 8 give 608, which
    // yields 2 columns.
    const int width = _maxExtent * 2 + spacing();
    return {width, heightForWidth(width)};
}

QSize MaxExtentGrid::minimumSize() const
{
    // A zero minimum lets the parent shrink freely; heightForWidth supplies the real height.
    return {0, 0};
}

Qt::Orientations MaxExtentGrid::expandingDirections() const
{
    return Qt::Horizontal;
}

bool MaxExtentGrid::hasHeightForWidth() const
{
    return true;
}

int MaxExtentGrid::heightForWidth(int width) const
{
    if (_items.empty())
        return 0;
    const int columns = columnsFor(width, _maxExtent, spacing());
    const int rows = (count() + columns - 1) / columns;
    const QSize cell = cellSizeFor(width, _maxExtent, _aspectRatio, spacing());
    // Gaps lie only between rows: 7 items in 3 columns make 3 rows, so 3 * 128 + 2 * 8 = 400.
    return rows * cell.height() + (rows - 1) * spacing();
}

void MaxExtentGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int columns = columnsFor(rect.width(), _maxExtent, spacing());
    const QSize cell = cellSizeFor(rect.width(), _maxExtent, _aspectRatio, spacing());
    for (int index = 0; index < count(); ++index) {
        // Cells fill row by row: index 4 in 3 columns lands at column 1, row 1.
        const int column = index % columns;
        const int row = index / columns;
        const QPoint origin(rect.x() + column * (cell.width() + spacing()), rect.y() + row * (cell.height() + spacing()));
        _items[std::size_t(index)]->setGeometry(QRect(origin, cell));
    }
}

}  // namespace vlm::app
