#pragma once

#include "views/widgets/overlay/modal_dialog.h"

class QLabel;

namespace vlm::app {

// Asks whether to install a published version now. Only "Update & restart now" (the filled
// action, which Enter runs) answers yes; "Later", Esc and the scrim all decline.
class UpdatePromptDialog : public ModalDialog {
    Q_OBJECT
public:
    UpdatePromptDialog(const QString& currentVersion, const QString& latestVersion, const QString& notes);

    // "Later", Esc and the scrim answer no; only a dialog destroyed unanswered gives nothing.
    void reject() override;

    // Null when the manifest has no notes.
    QLabel* notesLine() const { return _notes; }

private:
    QLabel* _notes = nullptr;
};

}  // namespace vlm::app
