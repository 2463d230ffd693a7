#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace vlm::app {

// Asks for a node's connect code or pairing URI, typed or pasted. "Connect" or Enter answers
// the field's text untouched, blank or not; the opener parses it.
class AddByCodeDialog : public ModalDialog {
    Q_OBJECT
public:
    AddByCodeDialog();

    // Shows the dialog inside context's window. The caller checks after it that its page
    // still exists.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context);

    QLineEdit* field() const { return _field; }

private:
    QLineEdit* _field = nullptr;
};

}  // namespace vlm::app
