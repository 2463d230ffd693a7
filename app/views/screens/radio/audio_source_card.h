/*
 * Declares the card where the user picks what the broadcast sends: microphone, playlist or both.
 * It also holds the microphone mute and push-to-talk buttons and the sidechain ducking controls.
 * Callers hand it a whole AudioSourceValues through setValues. The constructor takes the
 * BroadcastViewModel by reference, and the accessors expose the child widgets so callers can reach
 * each tile, the microphone button group, the sidechain switch and its subtitle text, and the
 * ducking slider.
 */
#pragma once

#include "models/selected_audio_source.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;

namespace vlm::app {

class BroadcastViewModel;
class LevelSlider;
class ToggleSwitch;

// Everything the card shows, passed as one value so a single setValues call refreshes the whole
// card.
struct AudioSourceValues {
    SelectedAudioSource source = SelectedAudioSource::mixed;
    bool isMicMuted = false;
    bool isPushToTalk = false;
    bool sidechainEnabled = false;
    double sidechainAmount = 0.65;
};

// What the broadcast sends (microphone, playlist or both), the microphone mute and
// push-to-talk buttons, and the sidechain ducking of the mixed source.
class AudioSourceCard : public QWidget {
    Q_OBJECT
public:
    explicit AudioSourceCard(BroadcastViewModel& viewModel, QWidget* parent = nullptr);

    void setValues(const AudioSourceValues& values);

    QPushButton* tile(SelectedAudioSource source) const;
    QWidget* micButtons() const { return _micButtons; }
    QToolButton* muteButton() const { return _mute; }
    QPushButton* pushToTalkButton() const { return _pushToTalk; }
    ToggleSwitch* sidechainSwitch() const { return _sidechain; }
    QString sidechainSubtitle() const;
    LevelSlider* duckSlider() const { return _duck; }

private:
    // Three tile buttons, value-initialised to null until the card builds them; tile() hands one
    // out by source.
    std::array<QPushButton*, 3> _tiles{};
    QWidget* _micButtons = nullptr;
    QToolButton* _mute = nullptr;
    QPushButton* _pushToTalk = nullptr;
    QWidget* _sidechainBox = nullptr;
    QLabel* _sidechainIcon = nullptr;
    QLabel* _sidechainSubtitle = nullptr;
    ToggleSwitch* _sidechain = nullptr;
    LevelSlider* _duck = nullptr;
    // The values last given to the card, kept beside the widgets that show them.
    AudioSourceValues _values;
    bool _rendered = false;
};

}  // namespace vlm::app
