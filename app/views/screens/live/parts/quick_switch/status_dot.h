#pragma once

#include <QWidget>

namespace vlm::app {

// A 10 px status light: green with a soft glow when on, grey when off.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return _isOn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isOn = false;
};

}  // namespace vlm::app
