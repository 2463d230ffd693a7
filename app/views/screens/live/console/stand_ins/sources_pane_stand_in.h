#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// Stands in for the sources pane until it is built: the pane's title and the way to the
// camera manager.
class SourcesPaneStandIn : public QWidget {
    Q_OBJECT
public:
    explicit SourcesPaneStandIn(std::function<void()> onOpenCameraManager, QWidget* parent = nullptr);
};

}  // namespace vlm::app
