#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace vlm::app {

class EffectSlider;
class EffectsViewModel;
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
    EffectSlider* bass() const { return _bass; }
    EffectSlider* mid() const { return _mid; }
    EffectSlider* treble() const { return _treble; }
    EffectSlider* reverb() const { return _reverb; }
    EffectSlider* delayTime() const { return _delayTime; }
    EffectSlider* delayFeedback() const { return _delayFeedback; }
    EffectSlider* delayMix() const { return _delayMix; }

private:
    QWidget* _summaryCard();
    void _render();

    EffectsViewModel& _viewModel;
    QLabel* _summary = nullptr;
    QPushButton* _reset = nullptr;
    QLabel* _equalizerChip = nullptr;
    QLabel* _reverbChip = nullptr;
    QLabel* _delayChip = nullptr;
    EffectSlider* _bass = nullptr;
    EffectSlider* _mid = nullptr;
    EffectSlider* _treble = nullptr;
    EffectSlider* _reverb = nullptr;
    EffectSlider* _delayTime = nullptr;
    EffectSlider* _delayFeedback = nullptr;
    EffectSlider* _delayMix = nullptr;
};

}  // namespace vlm::app
