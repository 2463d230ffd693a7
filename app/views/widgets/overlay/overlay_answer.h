#pragma once

#include <QObject>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>

namespace vlm::app {

// Carries a dialog's or sheet's answer past its own life, and resumes the one coroutine that
// awaits it.
class OverlaySettlement : public QObject {
    Q_OBJECT
public:
    // The first call counts: an answer, or an invalid value for none. Direct resumes the
    // waiter at once; queued, from the event loop.
    void settle(const QVariant& answer, Qt::ConnectionType delivery);

    // What co_await takes: the answer, once it came.
    struct Answer {
        OverlaySettlement* settlement;
        bool await_ready() const noexcept { return settlement->_isSettled; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { settlement->_waiter = waiter; }
        QVariant await_resume() const { return settlement->_answer; }
    };
    Answer answer() { return {this}; }

private:
    void _resume();

    QVariant _answer;
    bool _isSettled = false;
    std::coroutine_handle<> _waiter;
};

// The one way to wait for a dialog or sheet: Panel emits settled(QVariant) once, with its
// answer or with nothing (Esc, the scrim, Cancel). A panel destroyed unanswered gives nothing
// too. No event loop of its own runs; the caller checks after it that its page still exists.
template <typename T, typename Panel>
QCoro::Task<std::optional<T>> awaitAnswer(Panel* panel)
{
    // Deleted later: an answer resumes this frame from inside the settlement's own call.
    const auto letGo = [](OverlaySettlement* settlement) { settlement->deleteLater(); };
    const std::unique_ptr<OverlaySettlement, decltype(letGo)> settlement(new OverlaySettlement, letGo);
    OverlaySettlement* settling = settlement.get();
    // An answer resumes the caller at once, as the action's own handler would run; a panel
    // destroyed unanswered resumes it from the event loop, never inside a destructor.
    QObject::connect(panel, &Panel::settled, settling,
                     [settling](const QVariant& answer) { settling->settle(answer, Qt::DirectConnection); });
    QObject::connect(panel, &QObject::destroyed, settling,
                     [settling]() { settling->settle(QVariant(), Qt::QueuedConnection); });
    const QVariant answer = co_await settling->answer();
    if (!answer.isValid())
        co_return std::nullopt;
    co_return answer.template value<T>();
}

}  // namespace vlm::app
