#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace vlm::app {

// The 4 px border around the whole screen that tells the camera operator the node is live
// (red) or in preview (purple). It takes no clicks.
class StateFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 4;

    explicit StateFrame(QWidget* parent = nullptr);

    void setColor(std::optional<QColor> color);
    std::optional<QColor> color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> _color;
};

}  // namespace vlm::app
