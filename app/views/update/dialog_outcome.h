#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QDialog;

namespace vlm::app {

// The dialog's result code once it finishes, or none when it is destroyed unanswered (its
// window went away with the shell): a vanished dialog is no one's decision.
QCoro::Task<std::optional<int>> awaitDialogOutcome(QDialog* dialog);

// Carries a dialog's settlement past the dialog's own life.
class DialogSettlement : public QObject {
    Q_OBJECT
public:
    explicit DialogSettlement(QDialog* dialog);

    std::optional<int> result;

signals:
    void settled();

private:
    void _settle(std::optional<int> code);

    bool _isSettled = false;
};

}  // namespace vlm::app
