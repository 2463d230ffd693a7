/*
 * Shows the enter-code dialog: a caption, one line edit, and Cancel and Connect actions. Connect
 * and Enter settle the dialog with the field's raw text; ask presents it in the context's window,
 * focuses the field and waits for the answer.
 */
#include "add_by_code_dialog.h"

#include "theme/view_style.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

AddByCodeDialog::AddByCodeDialog() : ModalDialog(LocalCameraTexts::enterCode())
{
    setObjectName(QStringLiteral("addByCodeDialog"));
    content()->addWidget(ViewStyle::caption(LocalCameraTexts::connectCode(), this));
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("connectCode"));
    _field->setPlaceholderText(LocalCameraTexts::connectCodeHint());
    _field->setMinimumHeight(40);
    content()->addWidget(_field);
    // Enter answers just as Connect does, so a pasted code can be confirmed from the keyboard.
    connect(_field, &QLineEdit::returnPressed, this, [this]() { settle(QVariant(_field->text())); });
    // Cancel goes through QDialog::reject, not settle, so no text is answered.
    connect(addAction(ButtonKind::text, LocalCameraTexts::cancel(), QStringLiteral("addByCodeCancel")),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(addAction(ButtonKind::filled, LocalCameraTexts::connect(), QStringLiteral("addByCodeConnect")),
            &QPushButton::clicked, this, [this]() { settle(QVariant(_field->text())); });
}

QCoro::Task<std::optional<QString>> AddByCodeDialog::ask(QWidget* context)
{
    // The dialog is created without a parent; present places it inside the context's window.
    auto* dialog = new AddByCodeDialog;
    dialog->present(context);
    // Focus is set after present, so the field already sits in its shown window when typing
    // starts.
    dialog->field()->setFocus();
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    QCoro::Task<std::optional<QString>> answering = awaitAnswer<QString>(dialog);
    co_return co_await answering;
}

}  // namespace vlm::app
