#pragma once

#include <QLineEdit>

#include <functional>

namespace vlm::app {

// A text field bound to a stored value. It keeps what the user types: the stored value is
// written into it only when that value changed from outside (not as the echo of the user's
// own edit) and no input-method composition is in progress; a change that arrives during a
// composition is applied when the composition ends. When the field loses the focus it shows
// the stored value again, so text the store did not take over ("", "0080") is put right.
class SyncedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    // Whether the field's text already stands for the value; plain equality by default.
    using Matcher = std::function<bool(const QString& text, const QString& value)>;

    explicit SyncedLineEdit(QWidget* parent = nullptr);

    void setMatcher(Matcher matcher);
    // The stored value, given on every rebuild.
    void follow(const QString& value);
    bool isComposing() const { return _composing; }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void _writeValue();

    Matcher _matcher;
    QString _value;
    bool _hasValue = false;
    bool _pending = false;
    bool _composing = false;
};

}  // namespace vlm::app
