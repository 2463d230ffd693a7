#pragma once

#include "models/dj/cue_point.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;

namespace vlm::app {

// One set cue: its number and position on a gradient of its colour. A tap jumps to it,
// a long press (500 ms) removes it.
class CuePad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    CuePad(int number, CuePoint cue, std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _number;
    CuePoint _cue;
    std::function<void()> _onTap;
    std::function<void()> _onLongPress;
    QTimer _hold;
    bool _held = false;
};

// The slot after the last cue, while the deck has a track: a plus that adds a cue.
class AddCuePad : public QWidget {
    Q_OBJECT
public:
    AddCuePad(QColor accent, std::function<void()> onTap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor _accent;
    std::function<void()> _onTap;
};

// "CUES n/8" and eight slots, four a row: set cues, the add pad, then numbered empty slots.
class HotCuePad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlots = 8;

    HotCuePad(QColor accent, QWidget* parent = nullptr);

    void setValues(std::vector<CuePoint> cues, bool enabled);
    void setCallbacks(std::function<void(const CuePoint&)> onJump, std::function<void(const CuePoint&)> onRemove,
                      std::function<void()> onAdd);
    QString countText() const;
    QWidget* slotAt(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _rebuild();

    QColor _accent;
    std::vector<CuePoint> _cues;
    bool _enabled = false;
    bool _built = false;
    QLabel* _count = nullptr;
    QGridLayout* _grid = nullptr;
    std::vector<QWidget*> _slots;
    std::function<void(const CuePoint&)> _onJump;
    std::function<void(const CuePoint&)> _onRemove;
    std::function<void()> _onAdd;
};

}  // namespace vlm::app
