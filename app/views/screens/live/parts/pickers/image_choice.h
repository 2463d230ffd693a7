#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace vlm::app {

// Asks the operator for one picture and keeps a copy for the graphics: completes with the path
// to store, or empty when nothing was chosen.
using ImageChoice = std::function<QCoro::Task<QString>(QWidget* context)>;

// The file dialog with the image filter, then the copy into the graphics' picture folder.
QCoro::Task<QString> chooseStashedImage(QWidget* context);

}  // namespace vlm::app
