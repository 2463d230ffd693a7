/*
 * Asks for a single line of text in a modal dialog with a title, a hinted field, Cancel and Apply.
 * ask builds and presents the dialog, gives the field focus and awaits the answer; Apply and the
 * Enter key both settle with the field's text untrimmed, and Cancel rejects the dialog.
 */
#include "fx_text_dialog.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/widget_texts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

FxTextDialog::FxTextDialog(const QString& title, const QString& initial, const QString& hint) : ModalDialog(title)
{
    setObjectName(QStringLiteral("fxTextDialog"));
    _field = new QLineEdit(initial, this);
    _field->setObjectName(QStringLiteral("fxTextField"));
    _field->setPlaceholderText(hint);
    _field->setAccessibleName(title);
    content()->addWidget(_field);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("fxTextCancel")), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Apply"), QStringLiteral("ใช้")),
                      QStringLiteral("fxTextApply")),
            &QPushButton::clicked, this, [this]() { settle(_field->text()); });
    // Enter in the field settles the same way Apply does, so a typed line can be confirmed without
    // reaching for the mouse.
    connect(_field, &QLineEdit::returnPressed, this, [this]() { settle(_field->text()); });
}

QCoro::Task<std::optional<QString>> FxTextDialog::ask(QWidget* context, QString title, QString initial, QString hint)
{
    auto* dialog = new FxTextDialog(title, initial, hint);
    dialog->present(context);
    dialog->field()->setFocus();
    co_return co_await awaitAnswer<QString>(dialog);
}

}  // namespace vlm::app
