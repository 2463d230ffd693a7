#include "mini_tag.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

namespace vlm::app {

MiniTag::MiniTag(const QString& label, QRgb color, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("miniTag"));
    setTextFormat(Qt::PlainText);
    setFont(AppTheme::font(TextRole::labelSmall, 500));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValues(label, color);
}

void MiniTag::setValues(const QString& label, QRgb color)
{
    _color = color;
    setText(label);
    ViewStyle::setCss(this, QStringLiteral("QLabel#miniTag { color: %1; background: %2; border-radius: 4px;"
                                           " padding: 2px 6px; }")
                                .arg(ViewStyle::css(color), ViewStyle::css(color, 0.12)));
}

}  // namespace vlm::app
