/*
 * Builds the navigation pane as one column. From the top it holds an optional hide button, the
 * brand, then the primary, audio and capture destination groups, with headers only on audio and
 * capture. A stretch, a divider, the app group and the platform badge close the column. Each
 * destination becomes a DesktopNavItem stored with its spec in _items, which the selection, live
 * and expanded setters walk to push state down. Width goes through the paneWidth property, so a
 * QPropertyAnimation can ease between the expanded and compact widths.
 */
#include "desktop_navigation_pane.h"

#include "desktop_brand.h"
#include "desktop_nav_item.h"
#include "l10n/app_localizations.h"
#include "platform_mode_badge.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/section_header.h"

#include <QFrame>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

DesktopNavigationPane::DesktopNavigationPane(bool expanded, NavId selected, bool anyLive, int liveCount,
                                             std::function<void(const NavDestinationSpec&)> onSelect,
                                             std::function<void()> onCollapse, QWidget* parent)
    : QWidget(parent), _expanded(expanded), _selected(selected), _anyLive(anyLive), _liveCount(liveCount),
      _onSelect(std::move(onSelect)), _widthAnimation(this, "paneWidth")
{
    setObjectName(QStringLiteral("desktopNavigationPane"));
    // The animation drives the paneWidth property, and its setter fixes the widget width on every
    // step.
    _widthAnimation.setDuration(kWidthAnimationMs);
    _widthAnimation.setEasingCurve(QEasingCurve::OutCubic);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(0);
    // An empty onCollapse leaves _collapse null, and setExpanded checks for that before aligning
    // the button.
    if (onCollapse) {
        _collapse = new QToolButton(this);
        _collapse->setObjectName(QStringLiteral("paneCollapse"));
        _collapse->setAutoRaise(true);
        _collapse->setIcon(GlyphIcon::icon(GlyphIcon::Kind::chevronLeft, QColor::fromRgba(AppTheme::kOnSurfaceVariant)));
        _collapse->setIconSize(QSize(20, 20));
        const QString hideMenu = AppLocalizations::copy(QStringLiteral("Hide menu"), QStringLiteral("ซ่อนเมนู"));
        IconControl::setName(_collapse, hideMenu);
        IconControl::fitHitArea(_collapse);
        connect(_collapse, &QToolButton::clicked, this, [onCollapse = std::move(onCollapse)]() { onCollapse(); });
        column->addWidget(_collapse, 0, Qt::AlignRight);
        column->addSpacing(4);
    }
    _brand = new DesktopBrand(this);
    column->addWidget(_brand);
    column->addSpacing(16);
    _addGroup(column, NavGroup::primary, false);
    _addGroup(column, NavGroup::audio, true);
    _addGroup(column, NavGroup::capture, true);
    column->addStretch(1);
    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("paneDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, QColor::fromRgba(AppTheme::kOutlineVariant));
    divider->setPalette(line);
    column->addWidget(divider);
    column->addSpacing(4);
    _addGroup(column, NavGroup::app, false);
    _badge = new PlatformModeBadge(this);
    column->addWidget(_badge);

    // Width is set directly before setExpanded runs. _expanded already equals expanded from the
    // initializer, so setExpanded sees no change and skips the animation; it only pushes the state
    // to the children.
    setPaneWidth(expanded ? kExpandedWidth : kCompactWidth);
    setExpanded(expanded);
    _applySelection();
    _applyLive();
}

void DesktopNavigationPane::_addGroup(QVBoxLayout* column, NavGroup group, bool withHeader)
{
    const AppLocalizations& localizations = AppLocalizations::current();
    if (withHeader) {
        auto* header = new SectionHeader(navGroupLabel(localizations, group), QMargins(8, 8, 8, 6), this);
        _headers.push_back(header);
        column->addWidget(header);
    }
    for (const NavDestinationSpec& destination : navDestinations()) {
        if (destination.group != group)
            continue;
        // The lambda copies the spec, so each row reports its own destination. _onSelect is tested
        // because it may be empty.
        auto* item = new DesktopNavItem(destination.icon, destination.label(localizations),
                                        [this, destination]() {
                                            if (_onSelect)
                                                _onSelect(destination);
                                        },
                                        this);
        // The object name carries the destination's numeric NavId, so each row gets a distinct
        // name.
        item->setObjectName(QStringLiteral("navItem_%1").arg(static_cast<int>(destination.id)));
        // Marks rows whose destination opens as an overlay, so the icon can draw that mark.
        item->setOpensOverlay(destination.presentation == NavPresentation::overlay);
        _items.emplace_back(destination, item);
        column->addWidget(item);
        column->addSpacing(4);
    }
}

void DesktopNavigationPane::setExpanded(bool expanded)
{
    // changed is computed before _expanded is overwritten. Children are updated on every call, but
    // the animation runs only on a real change, so repeating the same value does not restart it.
    const bool changed = expanded != _expanded;
    _expanded = expanded;
    if (_collapse != nullptr)
        layout()->setAlignment(_collapse, expanded ? Qt::AlignRight : Qt::AlignHCenter);
    _brand->setExpanded(expanded);
    _badge->setExpanded(expanded);
    for (auto* header : _headers)
        header->setExpanded(expanded);
    for (auto& [destination, item] : _items)
        item->setExpanded(expanded);
    if (!changed)
        return;
    // Stopping first and starting from the current width lets a reversal mid-animation continue
    // smoothly instead of jumping.
    _widthAnimation.stop();
    _widthAnimation.setStartValue(paneWidth());
    _widthAnimation.setEndValue(expanded ? kExpandedWidth : kCompactWidth);
    _widthAnimation.start();
}

void DesktopNavigationPane::setSelected(NavId selected)
{
    _selected = selected;
    _applySelection();
}

void DesktopNavigationPane::setLive(bool anyLive, int liveCount)
{
    _anyLive = anyLive;
    _liveCount = liveCount;
    _applyLive();
}

void DesktopNavigationPane::_applySelection()
{
    // A destination that opens over the screen is never the selection.
    for (auto& [destination, item] : _items)
        item->setSelected(destination.id == _selected && destination.presentation == NavPresentation::body);
}

void DesktopNavigationPane::_applyLive()
{
    for (auto& [destination, item] : _items)
        item->setOnAir(destination.id == NavId::radio && _anyLive, _liveCount);
}

bool DesktopNavigationPane::isExpanded() const
{
    return _expanded;
}

// Linear search over the rows; returns null for an id whose destination was not added.
DesktopNavItem* DesktopNavigationPane::item(NavId id) const
{
    for (const auto& [destination, item] : _items) {
        if (destination.id == id)
            return item;
    }
    return nullptr;
}

std::vector<SectionHeader*> DesktopNavigationPane::headers() const
{
    return _headers;
}

int DesktopNavigationPane::paneWidth() const
{
    return width();
}

void DesktopNavigationPane::setPaneWidth(int width)
{
    setFixedWidth(width);
}

void DesktopNavigationPane::paintEvent(QPaintEvent*)
{
    // Fills the whole pane with white on every paint.
    QPainter(this).fillRect(rect(), Qt::white);
}

}  // namespace vlm::app
