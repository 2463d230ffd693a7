#pragma once

#include "views/widgets/field_sync.h"

#include <QPlainTextEdit>

namespace vlm::app {

// A text field of a few lines bound to a stored value by the rule of FieldSync. Like a line
// edit's textEdited, textEdited reports only the user's changes, never a stored value written in.
class SyncedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SyncedTextEdit(QWidget* parent = nullptr);

    // The stored value, given on every rebuild.
    void follow(const QString& value);

signals:
    void textEdited(const QString& text);

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldSync _sync;
    bool _writing = false;
};

}  // namespace vlm::app
