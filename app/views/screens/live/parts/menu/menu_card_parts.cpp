#include "views/screens/live/parts/menu/menu_card_parts.h"

#include "theme/view_style.h"
#include "views/widgets/card_style.h"

#include <QLabel>

namespace vlm::app {

QWidget* menuCardFrame(QWidget* content, QWidget* parent)
{
    auto* card = new CardStyle(content, parent);
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setRadius(16);
    return card;
}

QLabel* menuCardTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    return title;
}

QLabel* menuCardIcon(QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(22, 22);
    return icon;
}

void setMenuCardIcon(QLabel* icon, GlyphIcon::Kind kind, QRgb colour)
{
    icon->setPixmap(GlyphIcon::pixmap(kind, QColor::fromRgba(colour), 22));
}

QLabel* menuStatusPill(QWidget* parent)
{
    auto* pill = new QLabel(parent);
    pill->setObjectName(QStringLiteral("menuStatusPill"));
    return pill;
}

void setMenuStatusPill(QLabel* pill, const QString& text, QRgb colour)
{
    pill->setText(QStringLiteral("● ") + text);
    pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; font-size: 11px;"
                                       " font-weight: 700; padding: 2px 10px; }")
                            .arg(ViewStyle::css(colour, 0.14), ViewStyle::css(colour)));
}

void runIfSet(const std::function<void()>& action)
{
    if (action)
        action();
}

}  // namespace vlm::app
