/*
 * Does for a plain text edit what the synced line edit does, and adds textEdited. QPlainTextEdit
 * only has textChanged, so the _writing flag tells the user's changes apart from values written
 * in.
 */
#include "synced_text_edit.h"

#include <QInputMethodEvent>

namespace vlm::app {

SyncedTextEdit::SyncedTextEdit(QWidget* parent)
    : QPlainTextEdit(parent),
      _sync([this]() { return toPlainText(); },
            [this](const QString& value) {
                // setPlainText emits textChanged before it returns, so setting the flag around it
                // marks exactly the programmatic writes.
                _writing = true;
                setPlainText(value);
                _writing = false;
            })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this]() {
        if (!_writing)
            emit textEdited(toPlainText());
    });
}

void SyncedTextEdit::follow(const QString& value)
{
    _sync.follow(value);
}

void SyncedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QPlainTextEdit::inputMethodEvent(event);
    _sync.compositionChanged(!event->preeditString().isEmpty());
}

void SyncedTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    _sync.focusLost();
}

}  // namespace vlm::app
