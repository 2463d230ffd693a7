#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vlm::app {

class LevelSlider;
class RecordOrb;
class RecordingInputMeter;
class StatusPill;

struct RecordingConsoleValues {
    bool isRecording = false;
    int elapsedSeconds = 0;
    double left = 0.0;
    double right = 0.0;
    double micVolume = 0.0;
    double micBoost = 1.0;
    qsizetype fileCount = 0;
    int liveCount = 0;
};

// The recorder console: the orb and state, the elapsed time, the input meter, microphone
// volume and boost, the big start/stop button and two pills (live mix, saved files).
class RecordingConsoleCard : public QWidget {
    Q_OBJECT
public:
    explicit RecordingConsoleCard(QWidget* parent = nullptr);

    void setValues(const RecordingConsoleValues& values);
    // Only the meter: levels arrive ten times a second.
    void setLevels(double left, double right, bool isRecording);

    RecordingInputMeter* meter() const { return _meter; }
    QPushButton* recordButton() const { return _record; }
    QLabel* elapsedLabel() const { return _elapsed; }
    StatusPill* statePill() const { return _statePill; }
    StatusPill* livePill() const { return _livePill; }
    StatusPill* filesPill() const { return _filesPill; }
    LevelSlider* micVolume() const { return _micVolume; }
    LevelSlider* micBoost() const { return _micBoost; }
    RecordOrb* orb() const { return _orb; }

    static QString volumeText(double value);
    static QString boostText(double value);

signals:
    void micVolumeMoved(double value);
    void micBoostMoved(double value);
    void toggleRequested();

private:
    RecordOrb* _orb = nullptr;
    StatusPill* _statePill = nullptr;
    QLabel* _elapsed = nullptr;
    RecordingInputMeter* _meter = nullptr;
    LevelSlider* _micVolume = nullptr;
    LevelSlider* _micBoost = nullptr;
    QPushButton* _record = nullptr;
    StatusPill* _livePill = nullptr;
    StatusPill* _filesPill = nullptr;
};

}  // namespace vlm::app
