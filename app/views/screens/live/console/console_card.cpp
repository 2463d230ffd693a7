#include "console_card.h"

#include "console_palette.h"
#include "theme/view_style.h"

#include <QFrame>

namespace vlm::app {

// Styles a frame as a console card. The selector names the frame's own object name, so its child
// widgets keep their own look.
void styleConsoleCard(QFrame* card, const QString& objectName)
{
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(objectName, ViewStyle::css(ConsolePalette::kCard), ViewStyle::css(ConsolePalette::kCardBorder)));
}

}  // namespace vlm::app
