#include "viewmodels/camera/turn_queue.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace vlm::app {

QCoro::Task<TurnQueue::Turn> TurnQueue::waitTurn()
{
    const std::uint64_t ticket = _nextTicket++;
    while (ticket != _serving)
        co_await qCoro(this, &TurnQueue::turnEnded);
    co_return Turn(this);
}

void TurnQueue::_endTurn()
{
    // The next waiter resumes from the event loop, not inside the frame that ends its turn.
    QTimer::singleShot(0, this, [this]() {
        ++_serving;
        emit turnEnded();
    });
}

}  // namespace vlm::app
