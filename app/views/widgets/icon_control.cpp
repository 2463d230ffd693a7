/*
 * Names icon-only controls for tooltips and accessibility tools, and widens their minimum size to
 * the click square.
 */
#include "icon_control.h"

#include <QWidget>

#include <algorithm>

namespace vlm::app {

void IconControl::setName(QWidget* control, const QString& name)
{
    control->setToolTip(name);
    control->setAccessibleName(name);
}

void IconControl::fitHitArea(QWidget* control)
{
    const QSize minimum = control->minimumSize();
    // Each side grows on its own: a 40 x 10 minimum becomes 40 x 32.
    control->setMinimumSize(std::max(minimum.width(), kMinimumSide), std::max(minimum.height(), kMinimumSide));
}

}  // namespace vlm::app
