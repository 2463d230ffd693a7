/*
 * Creates the word-wrapped, italic, muted note label used across these console panes. The label's
 * text is chosen between English and Thai by the current localization, and the label belongs to
 * parent, or to whoever takes it when parent is null.
 */
#include "stand_in_note.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/console/console_palette.h"

namespace vlm::app {

QLabel* standInNote(const QString& english, const QString& thai, QWidget* parent)
{
    auto* note = new QLabel(AppLocalizations::copy(english, thai), parent);
    note->setObjectName(QStringLiteral("standInNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(ViewStyle::css(ConsolePalette::kMutedText)));
    return note;
}

}  // namespace vlm::app
