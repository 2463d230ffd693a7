#include "bottom_sheet.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

#include <QApplication>
#include <QChildEvent>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Gives a dark panel's palette to everything in it. A style sheet cuts palette inheritance:
// each widget it styles is polished with the studio's light palette. So every colour a widget
// still has from the studio's palette, once polished, becomes the panel's; colours its own
// style sheet set stay, and so does all of a widget that paints its own fill.
class SurfacePalette : public QObject {
public:
    SurfacePalette(QWidget* panel, const QPalette& palette) : QObject(panel), _palette(palette) { _watch(panel); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                _watch(child);
        } else if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
            _adopt(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void _watch(QWidget* widget)
    {
        // A widget that paints its own fill keeps the studio's colours for what sits on it.
        if (widget != parent() && widget->styleSheet().contains(QLatin1String("background")))
            return;
        widget->installEventFilter(this);
        if (widget->testAttribute(Qt::WA_WState_Polished))
            _adopt(widget);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            _watch(child);
    }

    void _adopt(QWidget* widget)
    {
        const QPalette studio = QApplication::palette(widget);
        QPalette own = widget->palette();
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto colorRole = QPalette::ColorRole(role);
                if (own.color(group, colorRole) == studio.color(group, colorRole)
                    && own.color(group, colorRole) != _palette.color(group, colorRole)) {
                    own.setColor(group, colorRole, _palette.color(group, colorRole));
                    changed = true;
                }
            }
        }
        if (changed)
            widget->setPalette(own);
    }

    QPalette _palette;
};

}  // namespace

BottomSheet::BottomSheet(QWidget* host, QWidget* content, QRgb surface) : OverlayScrim(host, OverlayLayer::Band::sheets)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setFocusPolicy(Qt::StrongFocus);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#bottomSheetPanel { background: %1;"
                                        " border-top-left-radius: 24px; border-top-right-radius: 24px; }")
                             .arg(ViewStyle::css(surface)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 16, 20, 20);
    content->setParent(panel);
    layout->addWidget(content);
    if (QColor::fromRgba(surface).lightnessF() < 0.5) {
        new SurfacePalette(panel, AppTheme::darkPalette(surface));
        // The theme's text and outlined buttons take a lighter primary on it.
        panel->setProperty("darkSurface", true);
    }
    setPanel(panel, Placement::bottom);
    connect(this, &OverlayScrim::dismissRequested, this, &BottomSheet::dismiss);
    show();
    setFocus();
}

void BottomSheet::dismiss()
{
    settle(QVariant());
}

void BottomSheet::settle(const QVariant& value)
{
    if (_hasEnded)
        return;
    _hasEnded = true;
    emit settled(value);
    discard();
}

}  // namespace vlm::app
