#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace vlm::app {

class SyncedLineEdit;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SyncedLineEdit* _line = nullptr;
    QPlainTextEdit* _block = nullptr;
    QString _value;
    bool _hasValue = false;
    bool _composing = false;
    bool _pending = false;
    bool _writing = false;
};

}  // namespace vlm::app
