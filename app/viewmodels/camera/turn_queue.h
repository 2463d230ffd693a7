#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <utility>

namespace vlm::app {

// Lets asynchronous operations run one after another in call order: each waits for its turn,
// and the turn passes on when the Turn it was given is released.
class TurnQueue : public QObject {
    Q_OBJECT
public:
    class Turn {
    public:
        Turn() = default;
        explicit Turn(TurnQueue* queue) : _queue(queue) {}
        Turn(Turn&& other) noexcept : _queue(std::exchange(other._queue, nullptr)) {}
        Turn& operator=(Turn&& other) noexcept
        {
            if (this != &other) {
                release();
                _queue = std::exchange(other._queue, nullptr);
            }
            return *this;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { release(); }

        void release()
        {
            if (auto* queue = std::exchange(_queue, nullptr))
                queue->_endTurn();
        }

    private:
        TurnQueue* _queue = nullptr;
    };

    explicit TurnQueue(QObject* parent = nullptr) : QObject(parent) {}

    // Completes when every turn asked for earlier has ended.
    QCoro::Task<Turn> waitTurn();

signals:
    void turnEnded();

private:
    void _endTurn();

    std::uint64_t _nextTicket = 0;
    std::uint64_t _serving = 0;
};

}  // namespace vlm::app
