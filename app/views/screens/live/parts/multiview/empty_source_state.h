#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// Shown instead of the camera wall while the visible nodes hold no camera at all.
class EmptySourceState : public QWidget {
    Q_OBJECT
public:
    explicit EmptySourceState(std::function<void()> onConnect, QWidget* parent = nullptr);
};

}  // namespace vlm::app
