#pragma once

#include <QLayout>

#include <vector>

namespace vlm::app {

// A grid of equal cells: as many columns as cells at most maxExtent wide fit (a partial one
// rounds up), the cells sharing the width `spacing` apart, each `aspectRatio` times as wide
// as high. It takes the height its rows need and never scrolls by itself.
class MaxExtentGrid : public QLayout {
public:
    MaxExtentGrid(QWidget* parent, int maxExtent, double aspectRatio, int spacing = 8);
    ~MaxExtentGrid() override;

    // Columns and cell size for an available width.
    static int columnsFor(int width, int maxExtent, int spacing);
    static QSize cellSizeFor(int width, int maxExtent, double aspectRatio, int spacing);

    // Moves widget to index (it must be in the grid), keeping the others in order. Whether it
    // moved: a widget already there leaves the layout as it was.
    bool moveWidget(QWidget* widget, int index);
    // Takes widget out and deletes it later: the change that drops a cell may come from inside
    // that cell's own handler.
    void retireWidget(QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int _maxExtent;
    double _aspectRatio;
    std::vector<QLayoutItem*> _items;
};

}  // namespace vlm::app
