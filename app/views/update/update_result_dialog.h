#pragma once

#include "views/widgets/overlay/modal_dialog.h"

namespace vlm::app {

// A check's outcome: its title, its message and "Close". Esc and the scrim close it too.
class UpdateResultDialog : public ModalDialog {
    Q_OBJECT
public:
    UpdateResultDialog(const QString& title, const QString& message);
};

}  // namespace vlm::app
