/*
 * Turns a QDialog's end into an awaitable result. A DialogSettlement listens for finished and
 * destroyed, keeps whichever comes first, and emits settled on a queued call.
 */
#include "dialog_outcome.h"

#include <QDialog>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace vlm::app {

DialogSettlement::DialogSettlement(QDialog* dialog)
{
    connect(dialog, &QDialog::finished, this, [this](int code) { _settle(code); });
    connect(dialog, &QObject::destroyed, this, [this]() { _settle(std::nullopt); });
}

void DialogSettlement::_settle(std::optional<int> code)
{
    // After finished, the destroy that follows is ignored, so the result code is kept.
    if (_isSettled)
        return;
    _isSettled = true;
    result = code;
    // Queued: the waiter must not resume inside the dialog's (or its parent's) destructor.
    QMetaObject::invokeMethod(this, &DialogSettlement::settled, Qt::QueuedConnection);
}

QCoro::Task<std::optional<int>> awaitDialogOutcome(QDialog* dialog)
{
    // The settlement is owned by the coroutine frame, so it outlives the dialog.
    auto settlement = std::make_unique<DialogSettlement>(dialog);
    co_await qCoro(settlement.get(), &DialogSettlement::settled);
    co_return settlement->result;
}

}  // namespace vlm::app
