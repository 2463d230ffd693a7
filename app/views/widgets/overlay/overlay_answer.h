#pragma once

#include <QObject>
#include <QVariant>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vlm::app {

// Carries a dialog's or sheet's answer past its own life.
class OverlaySettlement : public QObject {
    Q_OBJECT
public:
    // The first call counts: an answer, or an invalid value for none.
    void settle(const QVariant& answer);

    QVariant answer;

signals:
    void settled();

private:
    bool _isSettled = false;
};

// The one way to wait for a dialog or sheet: Panel emits settled(QVariant) once, with its
// answer or with nothing (Esc, the scrim, Cancel). A panel destroyed unanswered gives nothing
// too. No event loop of its own runs: the caller's coroutine resumes from the event loop, so
// it must check that its page still exists.
template <typename T, typename Panel>
QCoro::Task<std::optional<T>> awaitAnswer(Panel* panel)
{
    auto settlement = std::make_unique<OverlaySettlement>();
    OverlaySettlement* settling = settlement.get();
    QObject::connect(panel, &Panel::settled, settling, &OverlaySettlement::settle);
    QObject::connect(panel, &QObject::destroyed, settling, [settling]() { settling->settle(QVariant()); });
    co_await qCoro(settling, &OverlaySettlement::settled);
    if (!settlement->answer.isValid())
        co_return std::nullopt;
    co_return settlement->answer.template value<T>();
}

}  // namespace vlm::app
