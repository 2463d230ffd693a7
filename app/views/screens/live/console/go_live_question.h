#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace vlm::app {

// "Go live without video?": none for "Cancel", Esc or a click beside it; false for "Audio
// only"; true for "Turn on video & go live". The caller checks after it that its page still
// exists.
QCoro::Task<std::optional<bool>> confirmGoLiveWithoutVideo(QWidget* context);

}  // namespace vlm::app
