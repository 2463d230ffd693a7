#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <array>

namespace vlm::app {

// Eighteen bars of rising heights that light from the left with the level: green, then
// amber, then red towards the right; colour changes fade over 150 ms.
class EqBars : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarCount = 18;
    static constexpr int kHeight = 42;
    static constexpr int kFadeMs = 150;
    // A high level, on every meter of the recordings screen.
    static constexpr QRgb kAmber = 0xFFFFC247;

    explicit EqBars(QWidget* parent = nullptr);

    void setLevel(double level);
    // The colour bar index is fading to.
    QColor barColor(int index) const { return _target[static_cast<std::size_t>(index)]; }
    int litCount() const;
    static double barHeight(int index);
    // The colour of a bar at a visual level (0..1, as the meters show it).
    static QColor colorFor(int index, double visual);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QColor, kBarCount> _from;
    std::array<QColor, kBarCount> _target;
    QVariantAnimation _fade;
};

}  // namespace vlm::app
