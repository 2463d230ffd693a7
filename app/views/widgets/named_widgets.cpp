/*
 * Keeps one process-wide table from label to guarded pointer; put overwrites an entry, and find
 * yields null for an unknown label or a deleted widget.
 */
#include "named_widgets.h"

#include <QHash>

namespace vlm::app {

namespace {

QHash<QString, QPointer<QWidget>>& registry()
{
    static QHash<QString, QPointer<QWidget>> widgets;
    return widgets;
}

}  // namespace

void NamedWidgets::put(const QString& label, QWidget* widget)
{
    registry().insert(label, widget);
}

QWidget* NamedWidgets::find(const QString& label)
{
    return registry().value(label).data();
}

}  // namespace vlm::app
