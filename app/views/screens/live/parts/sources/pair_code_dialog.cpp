/*
 * Builds a modal that asks for a pairing code, shows it over `context`, and suspends the calling
 * coroutine until the dialog is answered. The field takes at most six characters, and only digits
 * pass its validator. "Pair" settles the dialog with the field's text as it is at that moment, so
 * a code shorter than six digits can come back. "Cancel" rejects the dialog. The caller's result
 * is whatever `awaitAnswer<QString>` yields for that outcome.
 */
#include "views/screens/live/parts/sources/pair_code_dialog.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vlm::app {

QCoro::Task<std::optional<QString>> askPairingCode(QWidget* context)
{
    auto* dialog = new ModalDialog(AppLocalizations::copy(QStringLiteral("Enter pairing code"), QStringLiteral("ใส่รหัส Pair")));
    dialog->setObjectName(QStringLiteral("pairCodeDialog"));
    auto* label = new QLabel(AppLocalizations::copy(QStringLiteral("6-digit code"), QStringLiteral("รหัส 6 หลัก")), dialog);
    dialog->content()->addWidget(label);
    auto* field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("pairCodeField"));
    field->setMaxLength(6);
    // The pattern allows zero to six digits, so an empty field or a partial code is acceptable
    // input; nothing here requires exactly six before "Pair" is pressed.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // Ties the label to the field, so the label's mnemonic and accessible name point at the input.
    label->setBuddy(field);
    dialog->content()->addWidget(field);
    QPushButton* cancel = dialog->addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")),
                                            QStringLiteral("pairCodeCancel"));
    QPushButton* pair = dialog->addAction(ButtonKind::filled, QStringLiteral("Pair"), QStringLiteral("pairCodeConfirm"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The lambda reads the field when the button is clicked, not when the lambda is built, so the
    // answer is the text current at that moment.
    QObject::connect(pair, &QPushButton::clicked, dialog, [dialog, field]() { dialog->settle(field->text()); });
    dialog->present(context);
    // Focus is set after the dialog is presented, so the field gets it once the dialog is shown.
    field->setFocus();
    // Resumes only when the dialog settles or is rejected.
    co_return co_await awaitAnswer<QString>(dialog);
}

}  // namespace vlm::app
