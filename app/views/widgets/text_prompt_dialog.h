#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace vlm::app {

// A dialog asking for one line of text: a title, a labelled field holding the initial text
// and the focus, and the text buttons "Cancel" / "OK". Only "OK" answers, with the field's
// text; Enter in the field presses "OK" or, where a screen wants it so, does nothing.
class TextPromptDialog : public ModalDialog {
    Q_OBJECT
public:
    enum class Enter { pressesOk, isIgnored };

    TextPromptDialog(const QString& title, const QString& fieldLabel, const QString& initialText, Enter enter);

    QLineEdit* field() const { return _field; }

    // Shows the prompt inside context's window; the typed text when "OK" closed it. The
    // caller checks after it that its page still exists.
    static QCoro::Task<std::optional<QString>> ask(QWidget* context, QString title, QString fieldLabel,
                                                   QString initialText, Enter enter, QString objectName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Enter _enter;
    QLineEdit* _field = nullptr;
    QPushButton* _ok = nullptr;
};

}  // namespace vlm::app
