/*
 * Wraps text that Qt would take for rich text in an escaped paragraph that keeps its whitespace;
 * other text passes unchanged.
 */
#include "views/widgets/plain_tool_tip.h"

#include <QTextDocument>

namespace vlm::app {

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace vlm::app
