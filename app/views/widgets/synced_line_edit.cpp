/*
 * Lets a FieldSync read and write the line edit's text, and passes it the two signals it needs:
 * whether input-method composition is under way, and loss of focus.
 */
#include "synced_line_edit.h"

#include <QInputMethodEvent>

namespace vlm::app {

SyncedLineEdit::SyncedLineEdit(QWidget* parent)
    : QLineEdit(parent), _sync([this]() { return text(); }, [this](const QString& value) { setText(value); })
{
}

void SyncedLineEdit::setMatcher(Matcher matcher)
{
    _sync.setMatcher(std::move(matcher));
}

void SyncedLineEdit::follow(const QString& value)
{
    _sync.follow(value);
}

void SyncedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    // Reported after the base class has applied the event; composition lasts while a preedit
    // string is pending.
    _sync.compositionChanged(!event->preeditString().isEmpty());
}

void SyncedLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    _sync.focusLost();
}

}  // namespace vlm::app
