/*
 * Decides, through the read and write callbacks, when the stored value is written into the field.
 * It tracks the last value, whether a write waits for a composition to end, and whether a
 * composition is in progress.
 */
#include "field_sync.h"

namespace vlm::app {

FieldSync::FieldSync(Reader read, Writer write)
    : _read(std::move(read)),
      _write(std::move(write)),
      _matcher([](const QString& text, const QString& value) { return text == value; })
{
}

void FieldSync::setMatcher(Matcher matcher)
{
    _matcher = std::move(matcher);
}

void FieldSync::follow(const QString& value)
{
    const bool changed = !_hasValue || value != _value;
    _value = value;
    _hasValue = true;
    // An unchanged value with nothing waiting leaves the user's text alone.
    if (!changed && !_pending)
        return;
    if (_matcher(_read(), value)) {
        _pending = false;
        return;
    }
    if (_composing) {
        _pending = true;
        return;
    }
    _writeValue();
}

void FieldSync::compositionChanged(bool composing)
{
    _composing = composing;
    if (!_composing && _pending && !_matcher(_read(), _value))
        _writeValue();
}

void FieldSync::focusLost()
{
    // Plain inequality, not the matcher, is used here, so text that the matcher accepts but that
    // differs from the value is still rewritten.
    if (_hasValue && !_composing && _read() != _value)
        _writeValue();
}

void FieldSync::_writeValue()
{
    _pending = false;
    // The write is skipped when the field already holds exactly the value.
    if (_read() != _value)
        _write(_value);
}

}  // namespace vlm::app
