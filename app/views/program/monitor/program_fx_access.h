#pragma once

#include "models/camera/program_fx.h"

#include <functional>

namespace vlm::app {

class LocalCameraViewModel;

// The monitor's way to the program look: what the view model holds now and how to hand it a
// new one. Both or neither are set.
struct ProgramFxAccess {
    std::function<ProgramFx()> current;
    std::function<void(ProgramFx)> set;

    bool isSet() const { return current && set; }
};

// The camera view model's look; the view model must outlive the access.
ProgramFxAccess programFxAccessOf(LocalCameraViewModel& viewModel);

}  // namespace vlm::app
