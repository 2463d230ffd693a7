/*
 * Throttles device name edits with a single-shot timer: an edit while the timer runs replaces the
 * waiting text, and the timer's end sends it.
 */
#include "device_name_sender.h"

namespace vlm::app {

DeviceNameSender::DeviceNameSender(std::function<void(const QString&)> send, QObject* parent)
    : QObject(parent), _send(std::move(send))
{
    _interval.setSingleShot(true);
    _interval.setInterval(kIntervalMs);
    connect(&_interval, &QTimer::timeout, this, &DeviceNameSender::_onInterval);
}

DeviceNameSender::~DeviceNameSender()
{
    finish();
}

void DeviceNameSender::edited(const QString& text)
{
    if (_interval.isActive()) {
        _waiting = text;
        return;
    }
    // With no interval running, the edit goes out at once and starts a new interval.
    _send(text);
    _interval.start();
}

void DeviceNameSender::finish()
{
    _interval.stop();
    if (!_waiting)
        return;
    // The text is copied out and the slot cleared before sending, so an edit made during the send
    // is kept.
    const QString text = *_waiting;
    _waiting.reset();
    _send(text);
}

void DeviceNameSender::_onInterval()
{
    if (!_waiting)
        return;
    const QString text = *_waiting;
    _waiting.reset();
    _send(text);
    // Restarting after a send keeps the next edit waiting a full 300 ms.
    _interval.start();
}

}  // namespace vlm::app
