#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

namespace vlm::app {

// The eleven palette swatches, 28 px across and 6 px apart, wrapping. The value-0 swatch shows
// the fallback colour with a sparkle for "automatic"; the selected one has a white ring, and a
// check when it is not 0. A tap calls the callback with the swatch's value; the picker keeps
// only the value it was last given.
class OverlayColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwatch = 28;
    static constexpr int kGap = 6;

    OverlayColorPicker(std::int64_t value, std::function<void(std::int64_t)> onChange, QRgb fallback,
                       QWidget* parent = nullptr);

    void setValue(std::int64_t value);
    std::int64_t value() const { return _value; }
    // Where the swatch of palette entry index sits.
    QRect swatchRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _perRow(int width) const;

    std::int64_t _value = 0;
    std::function<void(std::int64_t)> _onChange;
    QRgb _fallback;
};

}  // namespace vlm::app
