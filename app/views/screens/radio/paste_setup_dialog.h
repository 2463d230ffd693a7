#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;

namespace vlm::app {

// Asks for a server URL and stream key pasted together; "OK" answers with the text.
class PasteSetupDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit PasteSetupDialog(const QString& initialText);

    QPlainTextEdit* field() const { return _field; }

    // Shows the dialog inside context's window; the text when "OK" closed it.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context, QString initialText);

private:
    QPlainTextEdit* _field = nullptr;
};

}  // namespace vlm::app
