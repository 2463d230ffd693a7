#pragma once

#include "drain_request.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <vector>

namespace vlm {

// Event records made on any thread, waiting for the UI thread. At most one drain request
// is outstanding: producers post one only when none is on its way.
template <typename Record>
class HostEventQueue {
public:
    HostEventQueue(QObject* drainTarget, DrainRequest request) : _drainTarget(drainTarget), _request(request) {}

    void queue(Record record)
    {
        {
            std::lock_guard lock(_mutex);
            _records.push_back(std::move(record));
        }
        if (!_drainPosted.exchange(true))
            QCoreApplication::postEvent(_drainTarget, new QEvent(eventType(_request)));
    }

    // UI thread: the flag is cleared before the take, so a record appended after the take
    // posts a new request.
    std::vector<Record> take()
    {
        _drainPosted.store(false);
        std::lock_guard lock(_mutex);
        return std::exchange(_records, {});
    }

private:
    QObject* _drainTarget;
    DrainRequest _request;
    std::mutex _mutex;
    std::vector<Record> _records;
    std::atomic<bool> _drainPosted{false};
};

}  // namespace vlm
