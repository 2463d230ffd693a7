#include "app_style.h"

#include "app_theme.h"

namespace vlm::app {

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return AppTheme::kToolTipDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace vlm::app
