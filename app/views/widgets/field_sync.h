#pragma once

#include <QString>

#include <functional>

namespace vlm::app {

// The rule of a text field bound to a stored value. The field keeps what the user types: the
// stored value is written into it only when that value changed from outside (not as the echo
// of the user's own edit) and no input-method composition is in progress; a change that
// arrives during a composition is applied when the composition ends. When the field loses
// the focus it shows the stored value again, so text the store did not take over ("",
// "0080") is put right.
class FieldSync {
public:
    // Whether the field's text already stands for the value; plain equality by default.
    using Matcher = std::function<bool(const QString& text, const QString& value)>;
    using Reader = std::function<QString()>;
    using Writer = std::function<void(const QString& text)>;

    FieldSync(Reader read, Writer write);

    void setMatcher(Matcher matcher);
    // The stored value, given on every rebuild.
    void follow(const QString& value);
    // After every input-method event of the field.
    void compositionChanged(bool composing);
    void focusLost();
    bool isComposing() const { return _composing; }

private:
    void _writeValue();

    Reader _read;
    Writer _write;
    Matcher _matcher;
    QString _value;
    bool _hasValue = false;
    bool _pending = false;
    bool _composing = false;
};

}  // namespace vlm::app
