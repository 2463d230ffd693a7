/*
 * Asks for one line of text in a ModalDialog. ask() creates the dialog, presents it inside context
 * and awaits its answer. Only the OK button settles the dialog, with the field's text at the
 * moment of the click; Cancel rejects it. keyPressEvent takes Return and Enter, so the enter
 * setting alone decides what those keys do.
 */
#include "text_prompt_dialog.h"

#include "theme/app_theme.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/widget_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

TextPromptDialog::TextPromptDialog(const QString& title, const QString& fieldLabel, const QString& initialText,
                                   Enter enter)
    : ModalDialog(title), _enter(enter)
{
    setObjectName(QStringLiteral("promptDialog"));
    auto* label = new QLabel(fieldLabel, this);
    label->setObjectName(QStringLiteral("promptLabel"));
    // Plain text makes markup in the label show literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::font(TextRole::bodyMedium));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textColor(TextRole::bodySmall).name()));
    content()->addWidget(label);
    _field = new QLineEdit(initialText, this);
    _field->setObjectName(QStringLiteral("promptField"));
    // The buddy lets the label's mnemonic move the focus to the field.
    label->setBuddy(_field);
    content()->addWidget(_field);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("promptCancel")), &QPushButton::clicked,
            this, &QDialog::reject);
    _ok = addAction(ButtonKind::text, WidgetTexts::ok(), QStringLiteral("promptOk"));
    connect(_ok, &QPushButton::clicked, this, [this]() { settle(_field->text()); });
    _field->setFocus();
}

QCoro::Task<std::optional<QString>> TextPromptDialog::ask(QWidget* context, QString title, QString fieldLabel,
                                                          QString initialText, Enter enter, QString objectName)
{
    auto* dialog = new TextPromptDialog(title, fieldLabel, initialText, enter);
    // An empty objectName keeps "promptDialog".
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    dialog->present(context);
    co_return co_await awaitAnswer<QString>(dialog);
}

void TextPromptDialog::keyPressEvent(QKeyEvent* event)
{
    // Both keys are accepted in either mode and never reach ModalDialog::keyPressEvent; with
    // isIgnored they do nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (_enter == Enter::pressesOk)
            _ok->click();
        return;
    }
    ModalDialog::keyPressEvent(event);
}

}  // namespace vlm::app
