/*
 * Declares the navigation row, a PressableSurface that hands its tap callback to the base. The
 * pane pushes selected, expanded, on-air and overlay state into it, and the row paints itself from
 * those fields alone.
 */
#pragma once

#include "views/widgets/glyph_icon.h"
#include "views/widgets/pressable_surface.h"

#include <functional>

namespace vlm::app {

// One row of the navigation pane: icon, label and, while on air, the live pill.
class DesktopNavItem : public PressableSurface {
    Q_OBJECT
public:
    // Fixed row height in pixels. paintEvent centres the icon and label vertically within it.
    static constexpr int kHeight = 44;

    DesktopNavItem(GlyphIcon::Kind icon, const QString& label, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    void setSelected(bool selected);
    void setExpanded(bool expanded);
    void setOnAir(bool onAir, int liveCount);
    void setOpensOverlay(bool opensOverlay);

    const QString& label() const;
    bool isSelected() const;
    bool isOnAir() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _updateNames();

    GlyphIcon::Kind _icon;
    QString _label;
    bool _selected = false;
    bool _expanded = true;
    bool _onAir = false;
    int _liveCount = 0;
    bool _opensOverlay = false;
};

}  // namespace vlm::app
