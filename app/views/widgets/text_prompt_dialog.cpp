#include "text_prompt_dialog.h"

#include "views/widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

TextPromptDialog::TextPromptDialog(const QString& title, const QString& fieldLabel, const QString& initialText,
                                   Enter enter, QWidget* parent)
    : QDialog(parent), _enter(enter)
{
    setObjectName(QStringLiteral("promptDialog"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("promptTitle"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    auto* label = new QLabel(fieldLabel, this);
    label->setObjectName(QStringLiteral("promptLabel"));
    layout->addWidget(label);
    _field = new QLineEdit(initialText, this);
    _field->setObjectName(QStringLiteral("promptField"));
    _field->setMinimumWidth(280);
    label->setBuddy(_field);
    layout->addWidget(_field);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(WidgetTexts::cancel(), this);
    cancel->setObjectName(QStringLiteral("promptCancel"));
    auto* ok = new QPushButton(WidgetTexts::ok(), this);
    ok->setObjectName(QStringLiteral("promptOk"));
    // Enter is handled below, never by a default button.
    for (auto* button : {cancel, ok}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    _ok = ok;
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this]() {
        _result = _field->text();
        accept();
    });
    _field->setFocus();
}

void TextPromptDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (_enter == Enter::pressesOk)
            _ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vlm::app
