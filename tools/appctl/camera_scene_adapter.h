#pragma once

#include "view_model_adapter.h"

#include <functional>
#include <string>

namespace vlm::app {
class LocalCameraViewModel;
struct LocalCameraVmState;
}

namespace vlm::appctl {

using AddOperation = std::function<void(const std::string& name, ViewModelAdapter::Operation operation)>;

// The camera view model's program scene operations: scenes, quick slots, the program look and
// scene recall, plus "programReadouts", what the state's getters answer.
void addCameraSceneOperations(app::LocalCameraViewModel& viewModel, const AddOperation& add);

}  // namespace vlm::appctl
