#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// A labelled continuous slider with its value text on the right and an optional caption.
// The thumb rests at the value clamped into the range; the text shows the value as given.
class LevelSlider : public QWidget {
    Q_OBJECT
public:
    using Display = std::function<QString(double)>;

    LevelSlider(const QString& label, GlyphIcon::Kind icon, double minimum, double maximum, QRgb color,
                Display display, const QString& caption = {}, QWidget* parent = nullptr);

    void setValue(double value);
    QString valueText() const;
    QSlider* slider() const { return _slider; }

signals:
    void valueMoved(double value);

private:
    double _minimum = 0.0;
    double _maximum = 1.0;
    Display _display;
    QLabel* _value = nullptr;
    QSlider* _slider = nullptr;
};

}  // namespace vlm::app
