#pragma once

#include <QWidget>

namespace vlm::app {

// Stands in for the layout sheet's content until it is built.
class LayoutToolbarStandIn : public QWidget {
    Q_OBJECT
public:
    explicit LayoutToolbarStandIn(QWidget* parent = nullptr);
};

}  // namespace vlm::app
