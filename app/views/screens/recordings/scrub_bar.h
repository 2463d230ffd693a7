#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace vlm::app {

// The preview's position over its length, with both as "m:ss" under it ("--" for a length
// not known yet, when the bar cannot be dragged either).
class ScrubBar : public QWidget {
    Q_OBJECT
public:
    explicit ScrubBar(QWidget* parent = nullptr);

    // Milliseconds; canSeek false disables dragging whatever the length.
    void setValues(qint64 positionMs, qint64 lengthMs, bool canSeek);

    QSlider* slider() const { return _slider; }
    QString positionText() const;
    QString lengthText() const;

signals:
    // Seconds, while the slider is dragged.
    void seekRequested(double seconds);

private:
    QSlider* _slider = nullptr;
    QLabel* _position = nullptr;
    QLabel* _length = nullptr;
};

}  // namespace vlm::app
