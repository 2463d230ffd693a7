#pragma once

#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/overlay/snack_messenger.h"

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

// The message bar shown in the window of widget, if any.
inline SnackBar* visibleSnackBar(QWidget* widget)
{
    SnackBar* bar = SnackMessenger::of(widget)->currentBar();
    return bar && bar->isVisible() ? bar : nullptr;
}

// The text of the message shown in the window of widget; empty when none is shown.
inline QString visibleSnackBarText(QWidget* widget)
{
    const SnackBar* bar = visibleSnackBar(widget);
    return bar ? bar->text() : QString();
}

}  // namespace vlm::app::testing
