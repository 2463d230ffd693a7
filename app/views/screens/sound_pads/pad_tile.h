#pragma once

#include "views/widgets/tap_target.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariantAnimation>

namespace vlm::app {

struct PadTileValues {
    int index = 0;
    QString label;
    bool hasFile = false;
    bool isPlaying = false;
    bool isLooping = false;
    double volume = 1.0;

    bool operator==(const PadTileValues&) const = default;
};

// One square pad of the grid: its number, its label (or "Tap to load"), a volume bar when
// loaded and a loop mark; grey when empty, teal when loaded, violet with a glow while it
// sounds. Colour changes fade over 120 ms.
class PadTile : public TapTarget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 120;
    static constexpr QRgb kEmptyColor = 0xFFE9EAF0;

    explicit PadTile(int index, QWidget* parent = nullptr);

    void setValues(const PadTileValues& values);
    const PadTileValues& values() const { return _values; }
    // The text in the middle of the tile.
    QString centreText() const;
    // The text as the tile paints it at its width: at most two lines, the last cut with "…"
    // when the text is longer. The tooltip holds it whole.
    QStringList labelLines() const;
    // The fill it is fading to.
    QColor targetColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {96, 96}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _labelFont() const;

    PadTileValues _values;
    QColor _fill;
    QVariantAnimation _fade;
};

}  // namespace vlm::app
