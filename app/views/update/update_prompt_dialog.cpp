/*
 * Builds the prompt from a current-version line, a latest-version line, a notes line only when the
 * notes are not empty, and two actions; "Later" goes through reject(), which settles with false,
 * and the update action settles with true.
 */
#include "update_prompt_dialog.h"

#include "update_dialog_frame.h"
#include "update_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

UpdatePromptDialog::UpdatePromptDialog(const QString& currentVersion, const QString& latestVersion,
                                       const QString& notes)
    : ModalDialog(UpdateTexts::updateAvailable())
{
    setObjectName(QStringLiteral("updatePromptDialog"));
    UpdateDialogFrame frame(this);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(frame.line(UpdateTexts::currentVersion(currentVersion), QStringLiteral("updateCurrentVersion")));
    // The latest version and the notes come from outside, so both pass through shownText; the
    // current version is shown as given.
    lines->addWidget(frame.line(UpdateTexts::latestVersion(shownText(latestVersion)), QStringLiteral("updateLatestVersion")));
    if (!notes.isEmpty()) {
        lines->addSpacing(8);
        _notes = frame.line(UpdateTexts::notes(shownText(notes)), QStringLiteral("updateNotes"));
        lines->addWidget(_notes);
    }
    frame.content->addLayout(lines);
    QPushButton* later = frame.action(ButtonKind::text, UpdateTexts::later(), QStringLiteral("updateLater"));
    QPushButton* update =
        frame.action(ButtonKind::filled, UpdateTexts::updateAndRestartNow(), QStringLiteral("updateNow"));
    // The notes' scrolling area would take the focus first otherwise.
    update->setFocus();
    connect(later, &QPushButton::clicked, this, &UpdatePromptDialog::reject);
    // The only place this dialog settles with true.
    connect(update, &QPushButton::clicked, this, [this]() { settle(true); });
}

void UpdatePromptDialog::reject()
{
    settle(false);
}

}  // namespace vlm::app
