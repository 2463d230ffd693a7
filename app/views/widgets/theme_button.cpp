#include "theme_button.h"

#include <QPushButton>

namespace vlm::app {

QString buttonLabel(const QString& text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QPushButton* themeButton(ButtonKind kind, const QString& label, QWidget* parent, ButtonTone tone)
{
    auto* button = new QPushButton(buttonLabel(label), parent);
    // The style sheet draws each kind from these properties; a text button is Qt's flat one.
    switch (kind) {
    case ButtonKind::filled:
        button->setProperty("variant", QStringLiteral("filled"));
        break;
    case ButtonKind::outlined:
        button->setProperty("variant", QStringLiteral("outlined"));
        break;
    case ButtonKind::text:
        button->setProperty("variant", QStringLiteral("text"));
        button->setFlat(true);
        break;
    }
    if (tone == ButtonTone::destructive)
        button->setProperty("tone", QStringLiteral("destructive"));
    return button;
}

}  // namespace vlm::app
