#include "drain_signal.h"

#include <QCoreApplication>
#include <QEvent>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace vlm {

namespace {

const QEvent::Type kPostedDrain = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

DrainSignal::DrainSignal(std::function<void()> drain)
    : _drain(std::move(drain)), _descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (_descriptor < 0)
        return;
    _notifier = std::make_unique<QSocketNotifier>(_descriptor, QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, [this] { _wake(); });
}

DrainSignal::~DrainSignal()
{
    _notifier.reset();
    if (_descriptor >= 0)
        ::close(_descriptor);
}

void DrainSignal::request()
{
    if (std::this_thread::get_id() == _uiThread) {
        QCoreApplication::postEvent(&_postedDrain, new QEvent(kPostedDrain));
        return;
    }
    if (_descriptor < 0 || _isRequested.exchange(true))
        return;
    const std::uint64_t one = 1;
    // Cannot fill up: the UI thread resets the counter at every wake-up.
    [[maybe_unused]] const auto written = ::write(_descriptor, &one, sizeof one);
}

void DrainSignal::_wake()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(_descriptor, &count, sizeof count);
    // Cleared before the drain, so that a record queued during it asks for the next one.
    _isRequested.store(false);
    _drain();
}

bool DrainSignal::PostedDrain::event(QEvent* event)
{
    if (event->type() != kPostedDrain)
        return QObject::event(event);
    _signal._drain();
    return true;
}

}  // namespace vlm
