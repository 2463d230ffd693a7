#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

namespace vlm::app {

// A question with "Cancel" and a destructive confirmation, both text buttons, the
// confirmation last and in red. Only the confirmation answers yes.
class ConfirmDialog : public ModalDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel);

    // Shows the question inside context's window; true only when it was confirmed. The
    // caller checks after it that its page still exists.
    static QCoro::Task<bool> ask(QWidget* context, QString title, QString text, QString confirmLabel,
                                 QString objectName);
};

}  // namespace vlm::app
