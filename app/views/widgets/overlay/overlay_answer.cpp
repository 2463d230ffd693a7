/*
 * Records the first answer given to a settlement and resumes its waiting coroutine, either at once
 * or from the event loop.
 */
#include "overlay_answer.h"

namespace vlm::app {

void OverlaySettlement::settle(const QVariant& value, Qt::ConnectionType delivery)
{
    if (_isSettled)
        return;
    _isSettled = true;
    _answer = value;
    QMetaObject::invokeMethod(this, &OverlaySettlement::_resume, delivery);
}

void OverlaySettlement::_resume()
{
    if (std::coroutine_handle<> waiter = std::exchange(_waiter, nullptr))
        waiter.resume();
}

}  // namespace vlm::app
