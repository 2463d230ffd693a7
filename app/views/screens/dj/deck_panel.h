#pragma once

#include "models/dj/deck_state.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

class BpmDisplay;
class CenterPlayButton;
class ChunkyButton;
class DeckSlider;
class DjViewModel;
class ElidedLabel;
class HotCuePad;
class JogWheel;
class RoundIconButton;
class Waveform;

// The five transport buttons: back to start, -10 s, play/pause, +10 s and an always
// disabled skip-next.
class TransportRow : public QWidget {
    Q_OBJECT
public:
    TransportRow(QColor accent, QWidget* parent);
    void setValues(bool isPlaying, bool enabled);
    void setActions(std::function<void()> onPlayPause, std::function<void()> onBack10,
                    std::function<void()> onForward10, std::function<void()> onRestart);

    RoundIconButton* restartButton() const { return _restart; }
    RoundIconButton* back10Button() const { return _back10; }
    CenterPlayButton* playButton() const { return _play; }
    RoundIconButton* forward10Button() const { return _forward10; }
    RoundIconButton* skipNextButton() const { return _skipNext; }

private:
    RoundIconButton* _restart = nullptr;
    RoundIconButton* _back10 = nullptr;
    CenterPlayButton* _play = nullptr;
    RoundIconButton* _forward10 = nullptr;
    RoundIconButton* _skipNext = nullptr;
};

// One deck: header with the BPM chip, title and subtitle, waveform, times, jog wheel,
// transport, TAP / SYNC / reset, the speed, pitch and filter sliders, hot cues and Load.
// A click anywhere no control takes makes the deck the active one.
class DeckPanel : public QFrame {
    Q_OBJECT
public:
    DeckPanel(QString deck, QString title, QColor accent, DjViewModel& model, QWidget* parent = nullptr);

    void setValues(const DeckState& state, bool isActive, double otherBpm);
    void setOnLoad(std::function<void()> onLoad) { _onLoad = std::move(onLoad); }
    void setOnActivate(std::function<void()> onActivate) { _onActivate = std::move(onActivate); }

    const QString& deck() const { return _deck; }
    ElidedLabel* titleLabel() const { return _title; }
    QLabel* subtitleLabel() const { return _subtitle; }
    QLabel* elapsedLabel() const { return _elapsed; }
    QLabel* remainingLabel() const { return _remaining; }
    BpmDisplay* bpmDisplay() const { return _bpm; }
    Waveform* waveform() const { return _waveform; }
    JogWheel* jogWheel() const { return _jog; }
    TransportRow* transport() const { return _transport; }
    ChunkyButton* tapButton() const { return _tap; }
    ChunkyButton* syncButton() const { return _sync; }
    DeckSlider* speedSlider() const { return _speed; }
    DeckSlider* pitchSlider() const { return _pitch; }
    DeckSlider* filterSlider() const { return _filter; }
    HotCuePad* cuePad() const { return _cues; }
    QPushButton* loadButton() const { return _load; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _paintCard(QPainter& painter) const;

    QString _deck;
    QColor _accent;
    DjViewModel& _model;
    DeckState _state;
    bool _isActive = false;
    std::function<void()> _onLoad;
    std::function<void()> _onActivate;

    ElidedLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _elapsed = nullptr;
    QLabel* _remaining = nullptr;
    BpmDisplay* _bpm = nullptr;
    Waveform* _waveform = nullptr;
    JogWheel* _jog = nullptr;
    TransportRow* _transport = nullptr;
    ChunkyButton* _tap = nullptr;
    ChunkyButton* _sync = nullptr;
    DeckSlider* _speed = nullptr;
    DeckSlider* _pitch = nullptr;
    DeckSlider* _filter = nullptr;
    HotCuePad* _cues = nullptr;
    QPushButton* _load = nullptr;
    // The card, drawn once per size and look: the platter and beat dot repaint beneath them.
    QPixmap _card;
    bool _cardActive = false;
};

}  // namespace vlm::app
