#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace vlm::app {

// A dialog asking for one line of text: a title, a labelled field holding the initial text
// and the focus, and "Cancel" / "OK". Only "OK" gives a result; Enter in the field does not
// close the dialog. Open it with open() and read result() once finished() is emitted.
class TextPromptDialog : public QDialog {
    Q_OBJECT
public:
    TextPromptDialog(const QString& title, const QString& fieldLabel, const QString& initialText,
                     QWidget* parent);

    // The field's text when "OK" closed the dialog, else nothing.
    std::optional<QString> result() const { return _result; }
    QLineEdit* field() const { return _field; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* _field = nullptr;
    std::optional<QString> _result;
};

}  // namespace vlm::app
