#pragma once

#include <QWidget>

#include <optional>

namespace vlm::app {

class SyncedLineEdit;

// A labelled number field. Each change that reads as a whole number (white space around it,
// a sign and a 0x hexadecimal form allowed) is sent; other text, the empty text included,
// sends nothing and is replaced by the stored number when the field loses the focus.
class IntField : public QWidget {
    Q_OBJECT
public:
    IntField(const QString& label, QWidget* parent = nullptr);

    void setValue(int value);
    SyncedLineEdit* field() const { return _ctl; }

    static std::optional<int> parseWholeNumber(const QString& text);

signals:
    void valueEdited(int value);

private:
    SyncedLineEdit* _ctl = nullptr;
};

}  // namespace vlm::app
