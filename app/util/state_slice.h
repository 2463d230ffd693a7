#pragma once

#include "util/state_notifier.h"

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vlm::app {

// Binds receiver (a widget) to one value derived from a notifier's state. apply runs once with
// the value now, then after a publication only when mayHaveChanged() allows a look and select
// gives a value that is not equal to the one applied last: the widget updates in place and
// never hears of the rest. The binding ends with receiver.
template <class State, class MayHaveChanged, class Select, class Apply, class Equal = std::equal_to<>>
void bindSliceWhen(QObject* receiver, const StateNotifier<State>& notifier, MayHaveChanged mayHaveChanged,
                   Select select, Apply apply, Equal equal = {})
{
    using Value = std::decay_t<std::invoke_result_t<Select&, const State&>>;
    auto shown = std::make_shared<Value>(select(notifier.state()));
    apply(std::as_const(*shown));
    QObject::connect(&notifier, &StateNotifierBase::changed, receiver,
                     [&notifier, mayHaveChanged = std::move(mayHaveChanged), select = std::move(select),
                      apply = std::move(apply), equal = std::move(equal), shown]() mutable {
                         if (!mayHaveChanged())
                             return;
                         Value next = select(notifier.state());
                         if (equal(std::as_const(next), std::as_const(*shown)))
                             return;
                         *shown = std::move(next);
                         apply(std::as_const(*shown));
                     });
}

// A slice that looks at every publication.
template <class State, class Select, class Apply, class Equal = std::equal_to<>>
void bindSlice(QObject* receiver, const StateNotifier<State>& notifier, Select select, Apply apply, Equal equal = {})
{
    bindSliceWhen(receiver, notifier, []() { return true; }, std::move(select), std::move(apply), std::move(equal));
}

}  // namespace vlm::app
