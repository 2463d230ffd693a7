#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// "Size  NN%" over a slider from 0.5 to 2.5 in 20 steps of 0.1, between a small and a large
// mark. It holds the real value: one stored between steps shows unchanged until the slider moves.
class SizeSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinimum = 0.5;
    static constexpr double kMaximum = 2.5;
    static constexpr int kSteps = 20;

    SizeSlider(double value, std::function<void(double)> onChange, QWidget* parent = nullptr);

    double value() const { return _value; }
    QSlider* slider() const { return _slider; }
    // "NN%" for value.
    static QString percent(double value);

private:
    void _show();

    double _value = 1.0;
    std::function<void(double)> _onChange;
    QLabel* _heading = nullptr;
    QLabel* _valueLabel = nullptr;
    QSlider* _slider = nullptr;
};

}  // namespace vlm::app
