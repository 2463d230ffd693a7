#pragma once

#include "views/widgets/field_sync.h"

#include <QLineEdit>

namespace vlm::app {

// A one-line text field bound to a stored value by the rule of FieldSync.
class SyncedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using Matcher = FieldSync::Matcher;

    explicit SyncedLineEdit(QWidget* parent = nullptr);

    void setMatcher(Matcher matcher);
    // The stored value, given on every rebuild.
    void follow(const QString& value);
    bool isComposing() const { return _sync.isComposing(); }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldSync _sync;
};

}  // namespace vlm::app
