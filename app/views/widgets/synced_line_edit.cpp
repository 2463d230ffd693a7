#include "synced_line_edit.h"

#include <QInputMethodEvent>

namespace vlm::app {

SyncedLineEdit::SyncedLineEdit(QWidget* parent)
    : QLineEdit(parent), _matcher([](const QString& text, const QString& value) { return text == value; })
{
}

void SyncedLineEdit::setMatcher(Matcher matcher)
{
    _matcher = std::move(matcher);
}

void SyncedLineEdit::follow(const QString& value)
{
    const bool changed = !_hasValue || value != _value;
    _value = value;
    _hasValue = true;
    if (!changed && !_pending)
        return;
    if (_matcher(text(), value)) {
        _pending = false;
        return;
    }
    if (_composing) {
        _pending = true;
        return;
    }
    _writeValue();
}

void SyncedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    _composing = !event->preeditString().isEmpty();
    if (!_composing && _pending && !_matcher(text(), _value))
        _writeValue();
}

void SyncedLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (_hasValue && !_composing && text() != _value)
        _writeValue();
}

void SyncedLineEdit::_writeValue()
{
    _pending = false;
    if (text() != _value)
        setText(_value);
}

}  // namespace vlm::app
