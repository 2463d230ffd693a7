#pragma once

#include "views/widgets/glyph_icon.h"
#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// One tappable row of a picker dialog: an icon, a title with a line below it, and a green
// check mark on the current choice.
class PickerRow : public PressableSurface {
    Q_OBJECT
public:
    PickerRow(GlyphIcon::Kind icon, const QString& title, const QString& hint, bool isChecked,
              std::function<void()> onTap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
