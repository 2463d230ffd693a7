#pragma once

#include <QDialog>

class QLabel;

namespace vlm::app {

// Asks whether to install a published version now. Open it with open(); finished() carries
// QDialog::Accepted only for "Update & restart now": "Later", Esc and the close button all
// decline.
class UpdatePromptDialog : public QDialog {
    Q_OBJECT
public:
    UpdatePromptDialog(const QString& currentVersion, const QString& latestVersion, const QString& notes,
                       QWidget* parent);

    // Null when the manifest has no notes.
    QLabel* notesLine() const { return _notes; }

private:
    QLabel* _notes = nullptr;
};

}  // namespace vlm::app
