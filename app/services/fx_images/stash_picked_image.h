#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <cstdint>

namespace vlm::app {

// Copies a picture the operator picked into "fx_images" in the application data folder, so
// the graphics keep it when the original moves or goes away. Completes with the copy's path,
// or with `path` itself when anything fails; it never fails towards the caller and deletes
// nothing but an older file of the same target name. The copy runs on a worker.
QCoro::Task<QString> stashPickedImage(QString path);

// The copy itself, into `dataFolder` + "/fx_images", named `nowMs` + "_" + the picked file's name.
QString stashPickedImageInto(const QString& path, const QString& dataFolder, std::int64_t nowMs);

}  // namespace vlm::app
