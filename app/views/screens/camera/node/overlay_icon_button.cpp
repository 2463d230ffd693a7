/*
 * Makes a fixed-size round button to sit over the picture. Its look comes entirely from a style
 * sheet, and setGlyph can swap its icon and name later.
 */
#include "views/screens/camera/node/overlay_icon_button.h"

#include "views/widgets/icon_control.h"

namespace vlm::app {

OverlayIconButton::OverlayIconButton(GlyphIcon::Kind icon, const QString& tooltip, QWidget* parent)
    : QPushButton(parent)
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(22, 22));
    // A border radius of half the side (22 px for 44) turns the square button into a circle; the
    // focus rule thickens the ring so keyboard focus shows over any picture.
    setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 115); border: 1px solid rgba(255, 255, 255, "
                                 "140); border-radius: %1px; }"
                                 "QPushButton:hover { background: rgba(0, 0, 0, 160); }"
                                 "QPushButton:focus { border: 2px solid white; }")
                      .arg(kSide / 2));
    setGlyph(icon, tooltip);
}

void OverlayIconButton::setGlyph(GlyphIcon::Kind icon, const QString& tooltip)
{
    setIcon(GlyphIcon::icon(icon, Qt::white));
    // The name goes through IconControl::setName on every glyph change, so a button switched
    // between glyphs never keeps the old name.
    IconControl::setName(this, tooltip);
}

}  // namespace vlm::app
