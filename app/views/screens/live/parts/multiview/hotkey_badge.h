#pragma once

#include <QLabel>

namespace vlm::app {

// The key number on a tile's picture: bold white on a dark rounded plate with a faint rim.
// It paints its own plate: a wall of tiles would otherwise parse a style sheet per tile.
class HotkeyBadge : public QLabel {
    Q_OBJECT
public:
    explicit HotkeyBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
