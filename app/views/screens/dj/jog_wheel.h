#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace vlm::app {

// The record's grooves: rings every 4 px and one line from the centre up, so a turn shows.
class VinylGroovesPainter {
public:
    QColor color;

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const VinylGroovesPainter& old) const { return color != old.color; }
};

// The spinning platter with the play hub on it; only it repaints while the deck turns.
class JogPlatter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 112;
    static constexpr int kHubSize = 56;

    JogPlatter(QColor accent, QWidget* parent);
    void setLook(bool isPlaying, bool hasTrack);
    void setAngle(double turns);
    double angle() const { return _turns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _drawDisc();

    QColor _accent;
    bool _isPlaying = false;
    bool _hasTrack = false;
    double _turns = 0.0;
    // Drawn once per look; a step only turns the grooves.
    QPixmap _disc;
    QPixmap _grooves;
    QPixmap _hub;
};

// The 140 px jog wheel: progress ring (turning endlessly at 0), platter spinning once per
// 7 s while the deck plays, the needle at progress round the ring, and the play hub.
class JogWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 140;
    static constexpr int kSpinMs = 7000;
    // 30 steps a second turn the platter smoothly at a third of a degree per millisecond.
    static constexpr int kSpinStepMs = 33;

    explicit JogWheel(QColor accent, QWidget* parent = nullptr);

    void setValues(bool isPlaying, double progress, bool hasTrack);
    // Absent: the wheel takes no taps.
    void setOnTap(std::function<void()> onTap);

    bool isSpinning() const { return _spin.isActive(); }
    JogPlatter* platter() const { return _platter; }
    // The needle's angle in radians from 3 o'clock, clockwise.
    static double needleAngle(double progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void _syncSpin();

    QColor _accent;
    bool _isPlaying = false;
    double _progress = 0.0;
    bool _hasTrack = false;
    std::function<void()> _onTap;
    JogPlatter* _platter = nullptr;
    QTimer _spin;
    QElapsedTimer _spinClock;
    double _spinStartTurns = 0.0;
    QVariantAnimation _indeterminate;
    double _indeterminateTurns = 0.0;
};

}  // namespace vlm::app
