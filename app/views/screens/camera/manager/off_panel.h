#pragma once

#include <QWidget>

namespace vlm::app {

// Guidance while no role is chosen: a camera badge, the role card's title and the choice text.
class OffPanel : public QWidget {
    Q_OBJECT
public:
    explicit OffPanel(QWidget* parent = nullptr);
};

}  // namespace vlm::app
