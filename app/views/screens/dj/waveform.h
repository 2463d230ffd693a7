#pragma once

#include "models/dj/cue_point.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vlm::app {

// The drawn waveform strip: 64 bars whose heights come from the track id alone (no audio is
// analysed), the played part in the accent, cue markers and the playhead.
class WaveformPainter {
public:
    static constexpr int kBars = 64;

    std::optional<QString> trackId;
    double progress = 0.0;
    QColor accent;
    std::vector<CuePoint> cues;
    double durationSec = 0.0;

    // The same 64 factors (0.15..1) for a track id in every process: a fixed string hash
    // seeds a fixed generator.
    static std::array<double, kBars> barFactors(const QString& trackId);
    // Whether bar i is drawn as played.
    static bool isBarLit(int index, double progress);

    void paint(QPainter& painter, const QSizeF& size) const;
    // Only these changes need a repaint.
    bool shouldRepaint(const WaveformPainter& old) const;
};

// The strip around the painter: a tap (on press) seeks to its x over the strip's width.
class Waveform : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kSideMargin = 4;

    explicit Waveform(QColor accent, QWidget* parent = nullptr);

    void setValues(std::optional<QString> trackId, double progress, std::vector<CuePoint> cues, double durationSec);
    // Absent: the strip takes no taps.
    void setOnSeek(std::function<void(double fraction)> onSeek);
    int repaintCount() const { return _repaints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    WaveformPainter _painter;
    std::function<void(double)> _onSeek;
    int _repaints = 0;
};

}  // namespace vlm::app
