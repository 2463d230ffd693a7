#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace vlm::app {

// The beat dot; only it repaints while the pulse runs.
class BeatDot : public QWidget {
    Q_OBJECT
public:
    explicit BeatDot(QWidget* parent);
    // v rises from 0 to 1 over each beat.
    void setLook(bool hasBpm, bool isPlaying, const QColor& accent, double v);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _hasBpm = false;
    bool _isPlaying = false;
    QColor _accent;
    double _v = 0.0;
};

// The tempo chip: "128.0 BPM" tinted with the accent, or a neutral "— BPM", with a dot that
// flashes on each beat while the deck plays.
class BpmDisplay : public QWidget {
    Q_OBJECT
public:
    explicit BpmDisplay(QColor accent, QWidget* parent = nullptr);

    void setValues(double bpm, bool isPlaying);

    QString text() const;
    // The length of one pulse in milliseconds (500 until a tempo is set).
    int pulseMs() const { return _pulseMs; }
    bool isPulsing() const { return _pulse.isActive(); }
    // round(60000 / bpm) clamped to 200..2000.
    static int beatMs(double bpm);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _sync();

    QColor _accent;
    double _bpm = -1.0;
    bool _isPlaying = false;
    QLabel* _label = nullptr;
    BeatDot* _dot = nullptr;
    // 30 steps a second: the dot is tiny, and each step repaints what lies beneath it.
    QTimer _pulse;
    QElapsedTimer _beatClock;
    int _pulseMs = 500;
};

}  // namespace vlm::app
