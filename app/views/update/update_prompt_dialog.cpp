#include "update_prompt_dialog.h"

#include "update_dialog_frame.h"
#include "update_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

UpdatePromptDialog::UpdatePromptDialog(const QString& currentVersion, const QString& latestVersion,
                                       const QString& notes, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("updatePromptDialog"));
    UpdateDialogFrame frame(this, UpdateTexts::updateAvailable());
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(frame.line(UpdateTexts::currentVersion(currentVersion), QStringLiteral("updateCurrentVersion")));
    lines->addWidget(frame.line(UpdateTexts::latestVersion(shownText(latestVersion)), QStringLiteral("updateLatestVersion")));
    if (!notes.isEmpty()) {
        lines->addSpacing(8);
        _notes = frame.line(UpdateTexts::notes(shownText(notes)), QStringLiteral("updateNotes"));
        lines->addWidget(_notes);
    }
    frame.content->addLayout(lines);
    QPushButton* later = frame.action(UpdateTexts::later(), QStringLiteral("updateLater"));
    QPushButton* update = frame.action(UpdateTexts::updateAndRestartNow(), QStringLiteral("updateNow"));
    // Return without moving the focus installs; the notes' scrolling area would take the
    // focus first otherwise.
    update->setDefault(true);
    update->setFocus();
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(update, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace vlm::app
