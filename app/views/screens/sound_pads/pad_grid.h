#pragma once

#include <QWidget>

#include <vector>

namespace vlm::app {

class PadTile;

// The sixteen pad tiles as squares in rows of 4 or 8, 12 apart, filling the width.
class PadGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 12;

    explicit PadGrid(QWidget* parent = nullptr);

    void setColumns(int columns);
    int columns() const { return _columns; }
    const std::vector<PadTile*>& tiles() const { return _tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int _tileSize(int width) const;
    void _place();

    std::vector<PadTile*> _tiles;
    int _columns = 4;
};

}  // namespace vlm::app
