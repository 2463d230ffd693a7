#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// A deck's letter in a circle whose fill, border and glow grow with its share of the
// crossfader, and its BPM under it.
class DeckBadge : public QWidget {
    Q_OBJECT
public:
    DeckBadge(QString letter, QColor accent, QWidget* parent);
    void setValues(double level, double bpm);
    double level() const { return _level; }
    QString bpmText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _letter;
    QColor _accent;
    double _level = -1.0;
    QLabel* _bpm = nullptr;
};

// "Matched" in green when the tempos are within 0.3 BPM, else "Δ n.n BPM" in grey.
class BeatMatchHint : public QWidget {
    Q_OBJECT
public:
    explicit BeatMatchHint(QWidget* parent);
    void setValues(double bpmA, double bpmB);
    QString text() const;

private:
    QLabel* _icon = nullptr;
    QLabel* _text = nullptr;
};

// The crossfader card: the two badges, the caption and hint, the A-to-B bar with its
// thumb, and "Tap to center".
class MixerStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSteps = 1000;

    explicit MixerStrip(QWidget* parent = nullptr);
    void setValues(double crossfade, double bpmA, double bpmB);
    void setOnChanged(std::function<void(double)> onChanged) { _onChanged = std::move(onChanged); }

    DeckBadge* badgeA() const { return _badgeA; }
    DeckBadge* badgeB() const { return _badgeB; }
    BeatMatchHint* hint() const { return _hint; }
    QSlider* slider() const { return _slider; }
    QLabel* centerLink() const { return _center; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DeckBadge* _badgeA = nullptr;
    DeckBadge* _badgeB = nullptr;
    BeatMatchHint* _hint = nullptr;
    QWidget* _bar = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _center = nullptr;
    bool _settingValue = false;
    std::function<void(double)> _onChanged;
};

// The two "Active" pills.
class ActiveDeckPicker : public QFrame {
    Q_OBJECT
public:
    explicit ActiveDeckPicker(QWidget* parent = nullptr);
    void setActiveDeck(int activeDeck);
    void setOnChanged(std::function<void(int)> onChanged) { _onChanged = std::move(onChanged); }
    QWidget* pill(int index) const { return index == 0 ? _pillA : _pillB; }
    int shownActiveDeck() const { return _activeDeck; }

private:
    QWidget* _pillA = nullptr;
    QWidget* _pillB = nullptr;
    int _activeDeck = -1;
    std::function<void(int)> _onChanged;
};

}  // namespace vlm::app
