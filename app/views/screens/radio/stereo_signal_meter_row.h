#pragma once

#include <QWidget>

namespace vlm::app {

class SignalMeterRow;

// Two meter lines, the label followed by " L" and by " R".
class StereoSignalMeterRow : public QWidget {
    Q_OBJECT
public:
    explicit StereoSignalMeterRow(QWidget* parent = nullptr);

    void setValues(const QString& label, double left, double right, const QColor& color, bool off);

    SignalMeterRow* left() const { return _left; }
    SignalMeterRow* right() const { return _right; }

private:
    SignalMeterRow* _left = nullptr;
    SignalMeterRow* _right = nullptr;
};

}  // namespace vlm::app
