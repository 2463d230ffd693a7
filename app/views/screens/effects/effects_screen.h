#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace vlm::app {

class EffectsViewModel;
class LevelSlider;
class ProviderContainer;

// The effects destination: the chain's summary with a reset, then the EQ, reverb and delay
// sliders of the main player. It keeps no state: everything is drawn from the view model's.
class EffectsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EffectsScreen(ProviderContainer& providers, QWidget* parent = nullptr);

    QLabel* summaryLine() const { return _summary; }
    QPushButton* resetButton() const { return _reset; }
    QLabel* equalizerChip() const { return _equalizerChip; }
    QLabel* reverbChip() const { return _reverbChip; }
    QLabel* delayChip() const { return _delayChip; }
    LevelSlider* bass() const { return _bass; }
    LevelSlider* mid() const { return _mid; }
    LevelSlider* treble() const { return _treble; }
    LevelSlider* reverb() const { return _reverb; }
    LevelSlider* delayTime() const { return _delayTime; }
    LevelSlider* delayFeedback() const { return _delayFeedback; }
    LevelSlider* delayMix() const { return _delayMix; }

private:
    QWidget* _summaryCard();
    void _render();

    EffectsViewModel& _viewModel;
    QLabel* _summary = nullptr;
    QPushButton* _reset = nullptr;
    QLabel* _equalizerChip = nullptr;
    QLabel* _reverbChip = nullptr;
    QLabel* _delayChip = nullptr;
    LevelSlider* _bass = nullptr;
    LevelSlider* _mid = nullptr;
    LevelSlider* _treble = nullptr;
    LevelSlider* _reverb = nullptr;
    LevelSlider* _delayTime = nullptr;
    LevelSlider* _delayFeedback = nullptr;
    LevelSlider* _delayMix = nullptr;
};

}  // namespace vlm::app
