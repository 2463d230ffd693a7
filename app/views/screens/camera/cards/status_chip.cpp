#include "status_chip.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"

namespace vlm::app {

StatusChip::StatusChip(const QString& label, QRgb color, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("statusChip"));
    setTextFormat(Qt::PlainText);
    setFont(AppTheme::font(TextRole::labelSmall, 800));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValues(label, color);
}

void StatusChip::setValues(const QString& label, QRgb color)
{
    _color = color;
    setText(label);
    _applyStyle();
}

void StatusChip::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    _applyStyle();
}

// Fully rounded ends follow the height the layout gives.
void StatusChip::_applyStyle()
{
    ViewStyle::setCss(this, QStringLiteral("QLabel#statusChip { color: %1; background: %2; border-radius: %3px;"
                                           " padding: 3px 10px; }")
                                .arg(ViewStyle::css(_color), ViewStyle::css(_color, 0.12))
                                .arg(std::max(1, height() / 2)));
}

}  // namespace vlm::app
