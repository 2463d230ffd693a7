#pragma once

#include "operation_arguments.h"

#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <qcoro/qcorotask.h>

#include <QSize>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vlm::hostctl {
class HandOverClock;
}

namespace vlm::appctl {

// What an adapter reports as the view model's state changes.
struct StateReport {
    std::vector<std::string> changedFields;
    std::vector<std::string> newLogLines;
};

// One view model as the driver sees it: its name, its operations by name with named
// arguments, and its whole state as JSON.
class ViewModelAdapter {
public:
    using Operation = std::function<QCoro::Task<Json>(const OperationArguments&)>;

    virtual ~ViewModelAdapter();

    // The provider's name without "ViewModelProvider": "camera", "broadcast", ...
    virtual std::string name() const = 0;
    // Reads (so creates) the view model from the container and registers its operations.
    virtual void attach(app::ProviderContainer& providers) = 0;
    virtual Json state() const = 0;
    // The notifier whose every publication is a state change.
    virtual app::StateNotifierBase& notifier() = 0;

    // Runs an operation; an unknown name or bad arguments throw OperationError.
    QCoro::Task<Json> call(const std::string& operation, const OperationArguments& arguments);

    // Compares the state with the one seen last and tells what changed.
    StateReport takeChanges();

protected:
    void addOperation(const std::string& name, Operation operation);
    // Synchronous operations answer with their return value.
    void addSyncOperation(const std::string& name, std::function<Json(const OperationArguments&)> operation);
    // Operations that finish with no value answer null.
    void addAwaitedOperation(const std::string& name,
                             std::function<QCoro::Task<void>(const OperationArguments&)> operation);
    // The log lines the state holds, oldest first; none when the view model keeps no log.
    virtual std::vector<std::string> logLines(const Json& state) const;
    // The lines said since `before`, oldest first. A log that only appends (and drops its oldest)
    // shows them after the longest run the two states share.
    virtual std::vector<std::string> newLogLines(const Json& before, const Json& current) const;
    // The top-level fields whose values differ; a view model that says what its latest
    // publication changed answers that instead.
    virtual std::vector<std::string> changedFields(const Json& before, const Json& current) const;

private:
    std::map<std::string, Operation> _operations;
    Json _lastState;
};

// An adapter of the view model of type ViewModel, whose publications are its state changes.
template <class ViewModel>
class ViewModelAdapterOf : public ViewModelAdapter {
public:
    app::StateNotifierBase& notifier() override { return *_viewModel; }

protected:
    // Reads (so creates) the view model from the container and keeps it.
    ViewModel& _readViewModel(app::ProviderContainer& providers)
    {
        _viewModel = &providers.read<ViewModel>();
        return *_viewModel;
    }

    ViewModel* _viewModel = nullptr;
};

// The adapters of every view model the driver knows, in creation order; with `monitorSize` the
// program's studio monitor is shown in a window of that size. The program's adapter reads the
// hand-over clock (borrowed) on the host's side of the channels.
std::vector<std::unique_ptr<ViewModelAdapter>> makeViewModelAdapters(std::optional<QSize> monitorSize,
                                                                  hostctl::HandOverClock& handOvers);

}  // namespace vlm::appctl
