#pragma once

#include <QColor>
#include <QWidget>

namespace vlm::app {

// The console's eighteen-segment level meter with a held peak that falls a step each time a
// new level arrives, never below that level. The peak lives as long as the meter.
class MiniMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSegments = 18;
    static constexpr double kPeakFall = 0.018;
    static constexpr int kLabelWidth = 72;

    enum class Lighting { lit, peak, dim };
    struct Segment {
        Lighting lighting = Lighting::dim;
        QColor color;
    };

    explicit MiniMeter(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    // Each new value moves the held peak; values outside 0..1 count as their nearest end.
    void setLevel(double level);

    double heldPeak() const { return _peak; }
    double shownPeak() const { return _shownPeak; }
    Segment segment(int index) const;

    // The peak after `level` arrives with `peak` held.
    static double nextPeak(double level, double peak);
    static Segment segmentOf(int index, double level, double peak);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
    double _level = 0;
    double _peak = 0;
    // The first level after creation shows no peak.
    double _shownPeak = 0;
    bool _hasLevel = false;
};

}  // namespace vlm::app
