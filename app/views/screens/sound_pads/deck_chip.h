#pragma once

#include "views/widgets/tap_target.h"

#include <QString>

namespace vlm::app {

// A loaded pad on the pad deck: an icon (equaliser while sounding, else repeat-one when it
// loops, else play) and the label on one line; violet with a glow while sounding, else teal.
class DeckChip : public TapTarget {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 84;
    static constexpr int kMaximumWidth = 132;
    static constexpr int kHeight = 36;

    DeckChip(int index, QWidget* parent = nullptr);

    void setValues(const QString& label, bool isPlaying, bool isLooping);

    int index() const { return _index; }
    const QString& label() const { return _label; }
    bool isPlaying() const { return _isPlaying; }
    // Which icon it shows: "equalizer", "repeatOne" or "play".
    QString iconName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _index = 0;
    QString _label;
    bool _isPlaying = false;
    bool _isLooping = false;
};

}  // namespace vlm::app
