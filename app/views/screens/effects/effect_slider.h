#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// A title row with the value text at its right above a slider with no visible steps. The
// thumb rests at the value clamped to the range; every movement reports the slider's value.
class EffectSlider : public QWidget {
    Q_OBJECT
public:
    using Display = std::function<QString(double)>;
    static constexpr int kSteps = 10000;

    EffectSlider(const QString& title, double minimum, double maximum, QRgb color, Display display,
                 QWidget* parent = nullptr);

    void setValue(double value);
    QString valueText() const;
    QSlider* slider() const { return _slider; }

signals:
    void valueMoved(double value);

private:
    double _minimum = 0.0;
    double _maximum = 1.0;
    Display _display;
    QLabel* _value = nullptr;
    QSlider* _slider = nullptr;
};

}  // namespace vlm::app
