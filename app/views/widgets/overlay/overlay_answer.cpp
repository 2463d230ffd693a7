#include "overlay_answer.h"

namespace vlm::app {

void OverlaySettlement::settle(const QVariant& value)
{
    if (_isSettled)
        return;
    _isSettled = true;
    answer = value;
    // Queued: the waiter must not resume inside the panel's (or its page's) destructor.
    QMetaObject::invokeMethod(this, &OverlaySettlement::settled, Qt::QueuedConnection);
}

}  // namespace vlm::app
