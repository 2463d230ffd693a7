#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>

#include <functional>

namespace vlm::app {

// A button drawn by the DJ screen; a click runs the action only while enabled and given.
class DeckButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DeckButton(QWidget* parent);
    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(_action); }

private:
    std::function<void()> _action;
};

// The 52 px play/pause circle: the accent gradient when enabled, faint when not; changes
// ease over 250 ms with an overshoot.
class CenterPlayButton : public DeckButton {
    Q_OBJECT
public:
    static constexpr int kSize = 52;

    CenterPlayButton(QColor accent, QWidget* parent);
    void setValues(bool isPlaying, bool enabled);
    bool isShowingPause() const { return _isPlaying; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _accent;
    bool _isPlaying = false;
    QVariantAnimation _change;
};

// A 36 px circle with an 18 px symbol and a tooltip; dim when disabled.
class RoundIconButton : public DeckButton {
    Q_OBJECT
public:
    RoundIconButton(QPixmap brightIcon, QPixmap dimIcon, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _bright;
    QPixmap _dim;
};

// A rounded button with a 16 px symbol above a small bold label (TAP, SYNC).
class ChunkyButton : public DeckButton {
    Q_OBJECT
public:
    ChunkyButton(QPixmap icon, QString label, QColor accent, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {90, 48}; }

private:
    QPixmap _icon;
    QColor _accent;
};

// A compact refresh symbol with a tooltip.
class SmallIconButton : public DeckButton {
    Q_OBJECT
public:
    SmallIconButton(QPixmap icon, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _icon;
};

}  // namespace vlm::app
