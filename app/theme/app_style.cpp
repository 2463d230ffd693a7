#include "app_style.h"

#include "app_theme.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace vlm::app {

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return AppTheme::kToolTipDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool isLit = button && (button->state & (State_MouseOver | State_Sunken | State_On));
    if (control != CC_ToolButton || !button || !(button->state & State_AutoRaise) || !(button->state & State_Enabled)
        || !isLit || button->icon.isNull()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Fusion fills a hovered icon button with the palette's light button colour, whatever the
    // page: a light icon on a dark page vanishes in it.
    const bool isPressed = button->state & (State_Sunken | State_On);
    QColor fill = QColor::fromRgba(_iconColor(*button));
    fill.setAlphaF(isPressed ? kPressedTint : kHoverTint);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(button->rect).adjusted(1, 1, -1, -1), 8, 8);
    painter->restore();
    QStyleOptionToolButton plain = *button;
    plain.state &= ~(State_MouseOver | State_Sunken | State_On | State_Raised);
    QProxyStyle::drawComplexControl(control, &plain, painter, widget);
}

QRgb AppStyle::_iconColor(const QStyleOptionToolButton& button) const
{
    const qint64 key = button.icon.cacheKey();
    if (const auto known = _iconColors.constFind(key); known != _iconColors.constEnd())
        return *known;
    // The icon's most opaque pixel carries its colour; glyph icons are one colour.
    const QImage picture = button.icon.pixmap(button.iconSize.isValid() ? button.iconSize : QSize(24, 24))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    QRgb color = AppTheme::kOnSurface;
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) > strongest) {
                strongest = qAlpha(line[x]);
                color = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            }
        }
    }
    // Screens make new icons as states change; the cache only has to hold the ones on show.
    if (_iconColors.size() > kIconColorCacheSize)
        _iconColors.clear();
    _iconColors.insert(key, color);
    return color;
}

}  // namespace vlm::app
