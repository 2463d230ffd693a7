#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

// Asks for a scene or preset name: the field starts with the initial text, all selected, and
// Enter confirms. The trimmed name, or nothing when cancelled or left blank.
QCoro::Task<std::optional<QString>> promptPresetName(QWidget* context, QString confirmLabel, QString initialText,
                                                     QString title);

}  // namespace vlm::app
