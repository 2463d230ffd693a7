#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;

namespace vlm::app {

// "L" or "R" and a thin rounded bar filled to the level as the meters show it: green,
// amber from 0.7, red from 0.9; colour changes fade over 150 ms.
class InputVuBar : public QWidget {
    Q_OBJECT
public:
    InputVuBar(const QString& label, QWidget* parent = nullptr);

    void setLevel(double level);
    double fillFraction() const { return _fraction; }
    QColor fillColor() const { return _target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF _track() const;

    QLabel* _label = nullptr;
    double _fraction = 0.0;
    QColor _from;
    QColor _target;
    QVariantAnimation _fade;
};

}  // namespace vlm::app
