#pragma once

#include "util/state_slice.h"
#include "viewmodels/camera/local_camera_fields.h"
#include "viewmodels/camera/local_camera_view_model.h"

namespace vlm::app {

// A slice of the camera state that select computes from the fields in reads only: a
// publication that changes none of them is not even looked at (a node's hello, the clock).
template <class Select, class Apply, class Equal = std::equal_to<>>
void bindCameraSlice(QObject* receiver, const LocalCameraViewModel& camera, LocalCameraFieldSet reads, Select select,
                     Apply apply, Equal equal = {})
{
    bindSliceWhen(
        receiver, camera, [&camera, reads]() { return camera.changedFields().intersects(reads); }, std::move(select),
        std::move(apply), std::move(equal));
}

}  // namespace vlm::app
