#pragma once

#include <QWidget>

class QLabel;

namespace vlm::app {

class EqBars;
class InputVuBar;

// The block that shows what reaches the recorder: a signal chip, the EQ bars of the peak
// and one bar per side. It repaints in place on every level.
class RecordingInputMeter : public QWidget {
    Q_OBJECT
public:
    explicit RecordingInputMeter(QWidget* parent = nullptr);

    void setValues(double left, double right, bool isRecording);

    // "SIGNAL", "NO SIGNAL" or "STANDBY" in the active language.
    QString chipText() const;
    bool hasSignal() const { return _hasSignal; }
    EqBars* eqBars() const { return _bars; }
    InputVuBar* leftBar() const { return _left; }
    InputVuBar* rightBar() const { return _right; }

    static QString chipTextFor(bool hasSignal, bool isRecording);

private:
    QLabel* _icon = nullptr;
    QLabel* _chip = nullptr;
    EqBars* _bars = nullptr;
    InputVuBar* _left = nullptr;
    InputVuBar* _right = nullptr;
    bool _hasSignal = false;
    bool _isRecording = false;
    bool _styled = false;
};

}  // namespace vlm::app
