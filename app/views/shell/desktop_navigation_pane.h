#pragma once

#include "views/widgets/nav_destination.h"

#include <QPropertyAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class DesktopBrand;
class DesktopNavItem;
class PlatformModeBadge;
class SectionHeader;

// The Main's navigation pane: brand, the destinations by group, the platform badge. It is
// 244 pixels wide expanded and 76 compact, and moves between the two in 150 ms.
class DesktopNavigationPane : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int paneWidth READ paneWidth WRITE setPaneWidth)
public:
    static constexpr int kExpandedWidth = 244;
    static constexpr int kCompactWidth = 76;
    static constexpr int kWidthAnimationMs = 150;

    // `onCollapse` may be empty: then the pane has no hide control.
    DesktopNavigationPane(bool expanded, NavId selected, bool anyLive, int liveCount,
                          std::function<void(const NavDestinationSpec&)> onSelect, std::function<void()> onCollapse,
                          QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    void setSelected(NavId selected);
    void setLive(bool anyLive, int liveCount);

    bool isExpanded() const;
    DesktopNavItem* item(NavId id) const;
    std::vector<SectionHeader*> headers() const;
    int paneWidth() const;
    void setPaneWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _addGroup(QVBoxLayout* column, NavGroup group, bool withHeader);
    void _applySelection();
    void _applyLive();

    bool _expanded = true;
    NavId _selected = NavId::live;
    bool _anyLive = false;
    int _liveCount = 0;
    std::function<void(const NavDestinationSpec&)> _onSelect;
    QToolButton* _collapse = nullptr;
    DesktopBrand* _brand = nullptr;
    PlatformModeBadge* _badge = nullptr;
    std::vector<std::pair<NavDestinationSpec, DesktopNavItem*>> _items;
    std::vector<SectionHeader*> _headers;
    QPropertyAnimation _widthAnimation;
};

}  // namespace vlm::app
