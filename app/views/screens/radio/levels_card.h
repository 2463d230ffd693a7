/*
 * Declares the Levels card, which binds three level sliders to a broadcast view model and exposes
 * the sliders and their two label formatters.
 */
#pragma once

#include <QWidget>

namespace vlm::app {

class BroadcastViewModel;
class LevelSlider;

// The microphone, microphone boost and playlist levels of the broadcast.
class LevelsCard : public QWidget {
    Q_OBJECT
public:
    explicit LevelsCard(BroadcastViewModel& viewModel, QWidget* parent = nullptr);

    void setValues(double micVolume, double micBoost, double playlistVolume);

    // Both formatters are static, so they can be handed to the sliders as plain function pointers.
    static QString percentCut(double value);
    static QString boostText(double value);

    LevelSlider* mic() const { return _mic; }
    LevelSlider* boost() const { return _boost; }
    LevelSlider* playlist() const { return _playlist; }

private:
    LevelSlider* _mic = nullptr;
    LevelSlider* _boost = nullptr;
    LevelSlider* _playlist = nullptr;
};

}  // namespace vlm::app
