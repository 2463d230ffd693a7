#pragma once

#include "views/widgets/overlay/modal_dialog.h"

class QLabel;
class QLineEdit;

namespace vlm::app {

// Asks for this camera's name, at most 30 characters with a counter. The first-time form has
// no Cancel, keeps Save off while the name is blank, and ignores Esc and clicks beside it; the
// other form answers even a blank name (the caller keeps the current one then).
class NameCameraDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 30;

    NameCameraDialog(bool firstTime, const QString& initialName);

    bool isFirstTime() const { return _firstTime; }
    QLineEdit* field() const { return _field; }
    QPushButton* saveButton() const { return _save; }
    QLabel* counter() const { return _counter; }
    // Ends it with nothing whatever the form: its page went.
    void close();

public slots:
    void reject() override;

private:
    bool _canSave() const;
    void _submit();
    void _refresh();

    bool _firstTime;
    QLineEdit* _field = nullptr;
    QLabel* _counter = nullptr;
    QPushButton* _save = nullptr;
};

}  // namespace vlm::app
