#pragma once

#include "views/widgets/glyph_icon.h"

#include <QAbstractButton>

namespace vlm::app {

// A round control on a tile's picture: a 20 px icon, green when on and pale otherwise, on a
// dark disc. It takes its own presses, so the tile under it neither taps nor holds.
class TileToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit TileToggle(QWidget* parent = nullptr);

    void setLook(GlyphIcon::Kind icon, bool isOn, const QString& tooltip);
    bool isOn() const { return _isOn; }
    GlyphIcon::Kind icon() const { return _icon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphIcon::Kind _icon = GlyphIcon::Kind::videocam;
    bool _isOn = false;
};

}  // namespace vlm::app
