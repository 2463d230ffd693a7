#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSlider;

namespace vlm::app {

// A labelled continuous slider with its value text on the right and an optional icon before
// the label and caption under the slider. The thumb rests at the value clamped into the
// range; the text shows the value as given; every movement reports the slider's value.
class LevelSlider : public QWidget {
    Q_OBJECT
public:
    using Display = std::function<QString(double)>;
    // Slider steps over the range: fine enough to feel continuous.
    static constexpr int kSteps = 10000;

    // A level with an icon, a thin track and an optional caption.
    LevelSlider(const QString& label, GlyphIcon::Kind icon, double minimum, double maximum, QRgb color,
                Display display, const QString& caption = {}, QWidget* parent = nullptr);
    // A bare title row over a bolder track.
    LevelSlider(const QString& label, double minimum, double maximum, QRgb color, Display display,
                QWidget* parent = nullptr);

    void setValue(double value);
    QString valueText() const;
    QSlider* slider() const { return _slider; }

signals:
    void valueMoved(double value);

private:
    struct Track {
        int thickness = 3;
        int thumb = 14;
    };

    LevelSlider(const QString& label, std::optional<GlyphIcon::Kind> icon, Track track, double minimum,
                double maximum, QRgb color, Display display, const QString& caption, QWidget* parent);

    double _minimum = 0.0;
    double _maximum = 1.0;
    Display _display;
    QLabel* _value = nullptr;
    QSlider* _slider = nullptr;
};

}  // namespace vlm::app
