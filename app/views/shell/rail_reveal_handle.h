#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

// The purple tab at the left edge that brings the hidden pane back.
class RailRevealHandle : public QWidget {
    Q_OBJECT
public:
    explicit RailRevealHandle(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onTap;
};

}  // namespace vlm::app
