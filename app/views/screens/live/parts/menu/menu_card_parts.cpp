/*
 * Builds the pieces the menu cards share: the padded, rounded CardStyle frame around a card's
 * content, the bold title, the 22 px header icon and the status pill. menuInk lightens a state
 * colour until its contrast against the dark sheet's base colour reaches kMenuInkContrast. The
 * pill and the cards' error and clock text use it for their text colour.
 */
#include "views/screens/live/parts/menu/menu_card_parts.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/live/console/console_palette.h"
#include "views/widgets/card_style.h"

#include <QLabel>

#include <cmath>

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

QRgb menuInk(QRgb colour)
{
    // The menu's cards lie on the dark sheet: a state colour as dark as the grey or the purple
    // would not read on them, so it is lightened towards white until it does.
    const QColor card = AppTheme::darkPalette(ConsolePalette::kDarkSheet).color(QPalette::Base);
    // Relative luminance: each channel is linearised, then weighted 0.2126 for red, 0.7152 for
    // green and 0.0722 for blue.
    const auto luminance = [](const QColor& value) {
        const auto channel = [](double share) {
            return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(value.redF()) + 0.7152 * channel(value.greenF()) + 0.0722 * channel(value.blueF());
    };
    const double ground = luminance(card);
    QColor ink = QColor::fromRgba(colour);
    // Contrast is (ink + 0.05) / (card + 0.05), taking the ink as the lighter side. Each step
    // moves every channel a tenth of the way to white, so 0.5 becomes 0.55, then 0.595. After 20
    // steps the loop stops even if the target is not met.
    for (int step = 0; step < 20 && (luminance(ink) + 0.05) / (ground + 0.05) < kMenuInkContrast; ++step) {
        ink = QColor::fromRgbF(ink.redF() + (1 - ink.redF()) * 0.1, ink.greenF() + (1 - ink.greenF()) * 0.1,
                               ink.blueF() + (1 - ink.blueF()) * 0.1);
    }
    // fromRgbF gives full opacity, so a colour that was lightened loses the input's alpha; an
    // unchanged colour keeps it.
    return ink.rgba();
}

void setMenuStatusPill(QLabel* pill, const QString& text, QRgb colour)
{
    // The two-character bullet prefix is what the cards' pillText strips with mid(2).
    pill->setText(QStringLiteral("● ") + text);
    // The background is the raw colour at 0.14 opacity, while the text uses the lightened ink.
    pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; font-size: 11px;"
                                       " font-weight: 700; padding: 2px 10px; }")
                            .arg(ViewStyle::css(colour, 0.14), ViewStyle::css(menuInk(colour))));
}

void runIfSet(const std::function<void()>& action)
{
    // Calling an empty std::function throws bad_function_call, so it is checked first.
    if (action)
        action();
}

}  // namespace vlm::app
