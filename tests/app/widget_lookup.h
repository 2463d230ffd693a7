#pragma once

#include "views/widgets/snack_bar.h"

#include <QString>
#include <QWidget>

namespace vlm::app::testing {

// The first shown widget of that type under root (with that object name, when one is given).
template <class T>
T* visibleChild(const QWidget* root, const QString& objectName = {},
                Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    for (T* candidate : root->findChildren<T*>(objectName, options)) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// The text of the snack bar shown under root; empty when none is shown.
inline QString visibleSnackBarText(const QWidget* root, Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    const SnackBar* bar = visibleChild<SnackBar>(root, {}, options);
    return bar ? bar->text() : QString();
}

}  // namespace vlm::app::testing
