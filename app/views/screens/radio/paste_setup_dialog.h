#pragma once

#include <QDialog>

#include <optional>

class QPlainTextEdit;

namespace vlm::app {

// Asks for a server URL and stream key pasted together. Open it with open(); result() holds
// the text when "OK" closed it, and nothing otherwise.
class PasteSetupDialog : public QDialog {
    Q_OBJECT
public:
    PasteSetupDialog(const QString& initialText, QWidget* parent);

    std::optional<QString> result() const { return _result; }
    QPlainTextEdit* field() const { return _field; }

private:
    QPlainTextEdit* _field = nullptr;
    std::optional<QString> _result;
};

}  // namespace vlm::app
