/*
 * Asks for the camera's name in a modal dialog with help text, a 30-character field and a counter.
 * firstTime picks the title and help, whether Cancel exists and whether Save needs a non-blank
 * name. Save and Enter both go through _submit, which settles with the text as typed.
 */
#include "views/screens/camera/node/name_camera_dialog.h"

#include "theme/app_theme.h"
#include "views/screens/camera/node/node_camera_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

NameCameraDialog::NameCameraDialog(bool firstTime, const QString& initialName)
    : ModalDialog(firstTime ? NodeCameraTexts::nameThisCamera() : NodeCameraTexts::cameraName()), _firstTime(firstTime)
{
    setObjectName(QStringLiteral("nameCameraDialog"));
    auto* help = new QLabel(firstTime ? NodeCameraTexts::firstTimeNameHelp() : NodeCameraTexts::nameHelp(), this);
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setFont(AppTheme::font(TextRole::bodySmall));
    help->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textColor(TextRole::bodySmall).name()));
    content()->addWidget(help);
    _field = new QLineEdit(initialName.left(kMaxLength), this);
    _field->setObjectName(QStringLiteral("cameraNameField"));
    _field->setMaxLength(kMaxLength);
    _field->setPlaceholderText(NodeCameraTexts::nameHint());
    content()->addWidget(_field);
    _counter = new QLabel(this);
    _counter->setObjectName(QStringLiteral("cameraNameCounter"));
    _counter->setAlignment(Qt::AlignRight);
    _counter->setFont(AppTheme::font(TextRole::labelSmall));
    content()->addWidget(_counter);
    if (!firstTime) {
        connect(addAction(ButtonKind::text, NodeCameraTexts::cancel(), QStringLiteral("cameraNameCancel")),
                &QPushButton::clicked, this, [this]() { done(QDialog::Rejected); });
    }
    _save = addAction(ButtonKind::filled, NodeCameraTexts::save(), QStringLiteral("cameraNameSave"));
    connect(_save, &QPushButton::clicked, this, &NameCameraDialog::_submit);
    connect(_field, &QLineEdit::textChanged, this, &NameCameraDialog::_refresh);
    connect(_field, &QLineEdit::returnPressed, this, &NameCameraDialog::_submit);
    // Run once by hand because the field was filled before textChanged was connected; without it
    // the counter stays blank and Save keeps its default enabled state.
    _refresh();
    _field->setFocus();
}

void NameCameraDialog::close()
{
    // Calls done directly rather than reject, so it also ends the first-time form, which ignores
    // reject.
    done(QDialog::Rejected);
}

void NameCameraDialog::reject()
{
    // Esc and a click beside it: the first name must be given.
    if (!_firstTime)
        ModalDialog::reject();
}

bool NameCameraDialog::_canSave() const
{
    // The other form can always save, even a blank name; the first-time form needs something left
    // after trimming, so "   " keeps Save off.
    return !_firstTime || !_field->text().trimmed().isEmpty();
}

void NameCameraDialog::_submit()
{
    // Enter arrives here without going through the button, so the check is repeated; the text is
    // settled untrimmed.
    if (_canSave())
        settle(_field->text());
}

void NameCameraDialog::_refresh()
{
    _save->setEnabled(_canSave());
    // Counts the field's characters, so "Stage left" shows "10/30".
    _counter->setText(QStringLiteral("%1/%2").arg(_field->text().size()).arg(kMaxLength));
}

}  // namespace vlm::app
