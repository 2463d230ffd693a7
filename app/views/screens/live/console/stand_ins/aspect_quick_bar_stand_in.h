#pragma once

#include <QWidget>

namespace vlm::app {

// Stands in for the aspect bar until it is built.
class AspectQuickBarStandIn : public QWidget {
    Q_OBJECT
public:
    explicit AspectQuickBarStandIn(QWidget* parent = nullptr);
};

}  // namespace vlm::app
