#pragma once

#include <QWidget>

namespace vlm::app {

class SyncedLineEdit;
class SyncedTextEdit;

// A labelled text setting: one line, or a field of a few lines. Every change sends the
// whole text; the stored value is taken over only when it changed from outside.
class TextRow : public QWidget {
    Q_OBJECT
public:
    TextRow(const QString& label, int lines, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString text() const;
    // The field that takes the typing: a line edit or a plain text edit.
    QWidget* editor() const;

signals:
    void textEdited(const QString& text);

private:
    SyncedLineEdit* _line = nullptr;
    SyncedTextEdit* _block = nullptr;
};

}  // namespace vlm::app
