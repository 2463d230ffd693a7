/*
 * Draws a coloured label tag by stylesheet. The public constructor uses weight 500 and the object
 * name miniTag. setValues and applyStyle rebuild the sheet from the colour, a 12 % tint of it and
 * the virtual cornerRadius(), keyed on objectName() so subclasses with other names match.
 */
#include "mini_tag.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

namespace vlm::app {

MiniTag::MiniTag(const QString& label, QRgb color, QWidget* parent)
    : MiniTag(label, color, 500, QStringLiteral("miniTag"), parent)
{
}

MiniTag::MiniTag(const QString& label, QRgb color, int weight, const QString& objectName, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setFont(AppTheme::font(TextRole::labelSmall, weight));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValues(label, color);
}

void MiniTag::setValues(const QString& label, QRgb color)
{
    _color = color;
    setText(label);
    applyStyle();
}

void MiniTag::applyStyle()
{
    ViewStyle::setCss(this, QStringLiteral("QLabel#%1 { color: %2; background: %3; border-radius: %4px;"
                                           " padding: 2px 8px; }")
                                .arg(objectName(), ViewStyle::css(_color), ViewStyle::css(_color, 0.12))
                                .arg(cornerRadius()));
}

}  // namespace vlm::app
