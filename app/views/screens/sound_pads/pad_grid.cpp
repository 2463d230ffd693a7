/*
 * Places the pad tiles by hand as equal squares, row by row, with kSpacing between them. The tile
 * side follows from the width and the column count, and heightForWidth gives the layout the
 * matching height. _place repositions every tile after a resize or a column change.
 */
#include "views/screens/sound_pads/pad_grid.h"

#include "models/sound_pad.h"
#include "views/screens/sound_pads/pad_tile.h"

#include <QResizeEvent>

#include <algorithm>

namespace vlm::app {

PadGrid::PadGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("padGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int index = 0; index < SoundPad::kCount; ++index)
        _tiles.push_back(new PadTile(index, this));
}

void PadGrid::setColumns(int columns)
{
    if (columns == _columns)
        return;
    _columns = columns;
    updateGeometry();
    _place();
}

int PadGrid::_tileSize(int width) const
{
    // For example, a width of 432 in 4 columns gives (432 − 36) / 4 = 99 px per tile.
    return std::max(0, (width - (_columns - 1) * kSpacing) / _columns);
}

int PadGrid::heightForWidth(int width) const
{
    // Rounds up, so 16 pads make 4 rows in 4 columns and 2 rows in 8 columns.
    const int rows = (SoundPad::kCount + _columns - 1) / _columns;
    return rows * _tileSize(width) + (rows - 1) * kSpacing;
}

QSize PadGrid::sizeHint() const
{
    const int width = 4 * 96 + 3 * kSpacing;
    return {width, heightForWidth(width)};
}

void PadGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _place();
}

void PadGrid::_place()
{
    const int size = _tileSize(width());
    for (int index = 0; index < static_cast<int>(_tiles.size()); ++index) {
        const int row = index / _columns;
        const int column = index % _columns;
        _tiles[static_cast<std::size_t>(index)]->setGeometry(column * (size + kSpacing), row * (size + kSpacing), size, size);
    }
}

}  // namespace vlm::app
