#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace vlm::app {

// A number of minutes for a countdown: digits only, starting at "5". "Clear" answers 0;
// "Start" answers the number, or 0 when the field is empty or too large to read.
class CountdownDialog : public ModalDialog {
    Q_OBJECT
public:
    CountdownDialog();

    QLineEdit* field() const { return _field; }

    // The minutes in text, 0 when they cannot be read as a whole number.
    static int minutesOf(const QString& text);

    static QCoro::Task<std::optional<int>> ask(QWidget* context);

private:
    QLineEdit* _field = nullptr;
};

}  // namespace vlm::app
