/*
 * Builds the brand row: a 34-pixel logo followed by an elided name label that takes the remaining
 * width. setExpanded hides the name and centres the logo for the compact pane, and the constructor
 * calls it with true, so a new brand starts expanded.
 */
#include "desktop_brand.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/app_logo.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>

namespace vlm::app {

DesktopBrand::DesktopBrand(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopBrand"));
    setFixedHeight(48);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(12);
    _logo = new AppLogo(34, false, this);
    _row->addWidget(_logo);
    auto* name = new ElidedLabel(this);
    name->setFullText(QStringLiteral("VELMORANT"));
    _name = name;
    _name->setObjectName(QStringLiteral("brandName"));
    _name->setFont(AppTheme::font(TextRole::titleMedium, 800));
    ViewStyle::setCss(_name, QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurface)));
    _row->addWidget(_name, 1);
    setExpanded(true);
}

void DesktopBrand::setExpanded(bool expanded)
{
    _name->setVisible(expanded);
    // With the name hidden, centring keeps the logo in the middle of the narrow pane instead of at
    // its left edge.
    _row->setAlignment(_logo, expanded ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}

QLabel* DesktopBrand::nameLabel() const
{
    return _name;
}

}  // namespace vlm::app
