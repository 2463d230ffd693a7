#pragma once

#include <QToolButton>

namespace vlm::app {

// A tile's "More" button: an icon on a dark disc over the picture. It paints its own disc: a
// wall of tiles would otherwise parse a style sheet per button.
class TileMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit TileMenuButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
