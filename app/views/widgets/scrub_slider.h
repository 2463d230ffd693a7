#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace vlm::app {

// A player's position slider over its length, with both as "m:ss" under it ("--" while the
// length is unknown, when the slider cannot be dragged either). Every change the user makes
// asks for a seek at once; position updates never move the handle while the user holds it.
class ScrubSlider : public QWidget {
    Q_OBJECT
public:
    // plain: the system slider with small grey times; accent: a thin purple track with
    // monospaced times.
    enum class Look { plain, accent };

    explicit ScrubSlider(Look look, QWidget* parent = nullptr);

    // Seconds; canSeek false disables dragging whatever the length.
    void setPosition(double positionSec, double lengthSec, bool canSeek = true);

    QSlider* slider() const { return _slider; }
    QString positionText() const;
    QString lengthText() const;
    // The slider's range and value in seconds.
    double maximumSeconds() const;
    double valueSeconds() const;

signals:
    void seekRequested(double seconds);

private:
    QSlider* _slider = nullptr;
    QLabel* _position = nullptr;
    QLabel* _length = nullptr;
};

}  // namespace vlm::app
