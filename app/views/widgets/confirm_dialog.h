#pragma once

#include <QDialog>

namespace vlm::app {

// A question with "Cancel" and a destructive confirmation button (in red). Open it with
// open(); finished() carries QDialog::Accepted only when the confirmation was pressed.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel, QWidget* parent);
};

}  // namespace vlm::app
