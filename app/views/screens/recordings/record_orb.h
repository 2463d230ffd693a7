#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vlm::app {

// A round badge in the state colour: a record dot while idle, a stop square while
// recording, with a glow that pulses (1100 ms each way) while recording.
class RecordOrb : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 1100;
    static constexpr int kShapeMs = 150;

    explicit RecordOrb(bool isRecording = false, QWidget* parent = nullptr);

    void setRecording(bool isRecording);
    bool isPulsing() const { return _pulse.state() == QAbstractAnimation::Running; }
    // 0.25..0.5 while recording (with the pulse), 0.22 while idle.
    double glowOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isRecording = false;
    QVariantAnimation _pulse;
    QVariantAnimation _shape;
};

}  // namespace vlm::app
