/*
 * Keeps each adapter's operations in a map by name and turns the three ways of registering one
 * into the same coroutine type, so call can run any of them alike. takeChanges compares state()
 * with the snapshot kept from its previous call, reporting changed top-level fields and new log
 * lines, then keeps the new snapshot. On the first call the kept snapshot is null, so every field
 * is reported as changed and every log line as new.
 */
#include "view_model_adapter.h"

namespace vlm::appctl {

ViewModelAdapter::~ViewModelAdapter() = default;

void ViewModelAdapter::addOperation(const std::string& name, Operation operation)
{
    // Registering a name again replaces the earlier operation.
    _operations[name] = std::move(operation);
}

void ViewModelAdapter::addSyncOperation(const std::string& name,
                                        std::function<Json(const OperationArguments&)> operation)
{
    addOperation(name, [operation = std::move(operation)](const OperationArguments& arguments) -> QCoro::Task<Json> {
        // The sync operation runs inside the coroutine, so anything it throws is carried by the
        // returned task.
        co_return operation(arguments);
    });
}

void ViewModelAdapter::addAwaitedOperation(const std::string& name,
                                           std::function<QCoro::Task<void>(const OperationArguments&)> operation)
{
    addOperation(name, [operation = std::move(operation)](const OperationArguments& arguments) -> QCoro::Task<Json> {
        co_await operation(arguments);
        co_return Json(nullptr);
    });
}

QCoro::Task<Json> ViewModelAdapter::call(const std::string& operation, const OperationArguments& arguments)
{
    const auto found = _operations.find(operation);
    // call is not a coroutine, so an unknown name throws right here rather than through the task.
    if (found == _operations.end())
        throw OperationError("no operation " + operation + " on " + name());
    return found->second(arguments);
}

std::vector<std::string> ViewModelAdapter::logLines(const Json&) const
{
    return {};
}

std::vector<std::string> ViewModelAdapter::changedFields(const Json& before, const Json& current) const
{
    std::vector<std::string> changed;
    // Only fields present in current are checked; a field that disappeared is not reported.
    for (const auto& [field, value] : current.items()) {
        if (!before.is_object() || !before.contains(field) || before.at(field) != value)
            changed.push_back(field);
    }
    return changed;
}

StateReport ViewModelAdapter::takeChanges()
{
    const Json current = state();
    StateReport report;
    report.changedFields = changedFields(_lastState, current);
    report.newLogLines = newLogLines(_lastState, current);
    _lastState = current;
    return report;
}

std::vector<std::string> ViewModelAdapter::newLogLines(const Json& previous, const Json& current) const
{
    const std::vector<std::string> before = previous.is_object() ? logLines(previous) : std::vector<std::string>{};
    const std::vector<std::string> after = logLines(current);
    std::size_t shared = std::min(before.size(), after.size());
    // Finds the longest tail of before that equals the head of after: before [a, b, c] and after
    // [b, c, d] share two, so only d is new; with no overlap every line after holds is new.
    while (shared > 0 && !std::equal(before.end() - static_cast<std::ptrdiff_t>(shared), before.end(), after.begin()))
        --shared;
    return {after.begin() + static_cast<std::ptrdiff_t>(shared), after.end()};
}

}  // namespace vlm::appctl
