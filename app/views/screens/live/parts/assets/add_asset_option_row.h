#pragma once

#include "views/widgets/glyph_icon.h"
#include "views/widgets/pressable_surface.h"

namespace vlm::app {

// One choice of "Add to program": its icon in a tinted square, title, a description of up to
// two lines and a chevron.
class AddAssetOptionRow : public PressableSurface {
    Q_OBJECT
public:
    AddAssetOptionRow(GlyphIcon::Kind icon, const QString& title, const QString& description, std::function<void()> onTap,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vlm::app
