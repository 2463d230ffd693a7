#pragma once

#include "views/widgets/glyph_icon.h"

#include <QPushButton>

namespace vlm::app {

// A round button over the viewfinder: a white icon on 45 % black inside a thin white ring,
// its tooltip saying what it does.
class OverlayIconButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kSide = 44;

    OverlayIconButton(GlyphIcon::Kind icon, const QString& tooltip, QWidget* parent = nullptr);

    void setGlyph(GlyphIcon::Kind icon, const QString& tooltip);
};

}  // namespace vlm::app
