/*
 * Builds an access that reads the view model's current program look and passes each new look to
 * its setter.
 */
#include "program_fx_access.h"

#include "viewmodels/camera/local_camera_view_model.h"

namespace vlm::app {

ProgramFxAccess programFxAccessOf(LocalCameraViewModel& viewModel)
{
    return {[&viewModel]() { return viewModel.state().programFx; },
            [&viewModel](ProgramFx fx) { viewModel.setProgramFx(std::move(fx)); }};
}

}  // namespace vlm::app
