#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace vlm::app {

// A dialog asking for one line of text: a title, a labelled field holding the initial text
// and the focus, and "Cancel" / "OK". Only "OK" gives a result; Enter in the field presses
// "OK" or, where a screen wants it so, does nothing. Open it with open() and read result()
// once finished() is emitted.
class TextPromptDialog : public QDialog {
    Q_OBJECT
public:
    enum class Enter { pressesOk, isIgnored };

    TextPromptDialog(const QString& title, const QString& fieldLabel, const QString& initialText, Enter enter,
                     QWidget* parent);

    // The field's text when "OK" closed the dialog, else nothing.
    std::optional<QString> result() const { return _result; }
    QLineEdit* field() const { return _field; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Enter _enter;
    QLineEdit* _field = nullptr;
    QPushButton* _ok = nullptr;
    std::optional<QString> _result;
};

}  // namespace vlm::app
