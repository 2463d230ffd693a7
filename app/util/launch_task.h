#pragma once

#include <qcoro/qcorotask.h>

#include <QtGlobal>

namespace vlm::app {

// Runs an operation without waiting for it; the task finishes by itself.
template <class T>
void launch(QCoro::Task<T> task)
{
    Q_UNUSED(task);
}

}  // namespace vlm::app
