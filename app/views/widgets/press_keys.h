#pragma once

#include <QKeyEvent>

namespace vlm::app {

// The keys that press a focused control: Return, Enter and Space, once per press (a held key
// repeats nothing) and without modifiers, which belong to shortcuts.
inline bool isPressKey(const QKeyEvent& event)
{
    if (event.isAutoRepeat() || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space;
}

}  // namespace vlm::app
