#pragma once

#include <QDialog>

namespace vlm::app {

// A check's outcome: its title, its message and "Close". Esc and the close button close it too.
class UpdateResultDialog : public QDialog {
    Q_OBJECT
public:
    UpdateResultDialog(const QString& title, const QString& message, QWidget* parent);
};

}  // namespace vlm::app
