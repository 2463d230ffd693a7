/*
 * Small builders shared by the Radio screen: a padded card, a bold title, a coloured pill, a
 * purple-tinted frame tied to a widget's object name, and a search for the widget that hosts
 * sheets. All styling goes through style sheets whose colours come from ViewStyle's css strings.
 */
#include "radio_style.h"

#include "views/widgets/card_style.h"

#include <QLabel>

namespace vlm::app {

CardStyle* RadioStyle::card(QWidget* content, QWidget* parent)
{
    auto* card = new CardStyle(content, parent);
    card->setPadding(QMargins(16, 14, 16, 14));
    return card;
}

QLabel* RadioStyle::title(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(scaled(label->font(), 1.1, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(css(kText)));
    return label;
}

void RadioStyle::stylePill(QLabel* pill, QRgb argb)
{
    pill->setMaximumWidth(150);
    // Text, fill and border share one colour at full strength, 0.10 and 0.26 opacity.
    setCss(pill, QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 2px 8px;"
                                " font-weight: 800;")
                     .arg(css(argb), css(argb, 0.10), css(argb, 0.26)));
}

void RadioStyle::framePanel(QWidget* panel)
{
    // Without this attribute a plain QWidget subclass does not paint the style sheet's background,
    // and framePanel takes any QWidget, not only frames.
    panel->setAttribute(Qt::WA_StyledBackground);
    // The rule is scoped to "#objectName", so it matches only the panel's current name; a later
    // rename needs another call.
    panel->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(panel->objectName(), css(kPurple, 0.06), css(kPurple, 0.2)));
}

QWidget* RadioStyle::sheetHost(QWidget* from)
{
    // The search starts at from itself, so a widget marked with the property is its own sheet
    // host.
    for (QWidget* widget = from; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->property(kSheetHostProperty).toBool())
            return widget;
    }
    // With no marked ancestor the top-level window hosts the sheets; from must not be null here.
    return from->window();
}

}  // namespace vlm::app
