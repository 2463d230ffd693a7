#pragma once

#include <QColor>
#include <QWidget>

namespace vlm::app {

// One meter line: the label, a rounded bar on the meter scale and the value in percent (or
// "OFF"). It is painted in place: a new level only repaints it, never lays it out again.
class SignalMeterRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 92;
    static constexpr int kValueWidth = 42;

    explicit SignalMeterRow(QWidget* parent = nullptr);

    void setValues(const QString& label, double level, const QColor& color, bool off);

    QString label() const { return _label; }
    double position() const;
    QColor barColor() const;
    QString valueText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    double _level = 0.0;
    QColor _color;
    bool _off = false;
};

}  // namespace vlm::app
