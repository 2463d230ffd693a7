#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <functional>

namespace vlm::app {

// One row of the navigation pane: icon, label and, while on air, the live pill.
class DesktopNavItem : public QWidget {
    Q_OBJECT
public:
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void _updateToolTip();

    GlyphIcon::Kind _icon;
    QString _label;
    std::function<void()> _onTap;
    bool _selected = false;
    bool _expanded = true;
    bool _onAir = false;
    int _liveCount = 0;
    bool _opensOverlay = false;
    bool _isPressed = false;
    bool _isHovered = false;
};

}  // namespace vlm::app
