#pragma once

#include <QObject>

#include <utility>

namespace vlm::app {

// The signal half of StateNotifier: templates cannot carry Qt signals.
class StateNotifierBase : public QObject {
    Q_OBJECT
public:
    explicit StateNotifierBase(QObject* parent = nullptr);
    ~StateNotifierBase() override;

signals:
    // Emitted synchronously on every setState, even when the new state equals the old one,
    // so a listener always sees each publication.
    void changed();
};

// Holds one value-type state record; view models publish a whole new record on each change.
template <class State>
class StateNotifier : public StateNotifierBase {
public:
    explicit StateNotifier(State initial = State{}, QObject* parent = nullptr)
        : StateNotifierBase(parent), _state(std::move(initial))
    {
    }

    const State& state() const { return _state; }

    void setState(State next)
    {
        _state = std::move(next);
        emit changed();
    }

private:
    State _state;
};

}  // namespace vlm::app
