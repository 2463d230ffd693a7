#pragma once

#include "models/camera/program_fx.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace vlm::app {

// The graphics editors and sheets the assets open, given by their owners: each completes with
// the edited value, or nothing when cancelled. An editor left out opens nothing.
struct AssetEditors {
    std::function<QCoro::Task<std::optional<ProgramLowerThird>>(QWidget*, ProgramLowerThird)> editLowerThird;
    // The scoreboard's fields that changed, applied to the look as it is when the editor closes.
    std::function<QCoro::Task<std::optional<ProgramFxChanges>>(QWidget*, ProgramFx)> editScoreboard;
    // Title, initial text and hint; the text as typed.
    std::function<QCoro::Task<std::optional<QString>>(QWidget*, QString, QString, QString)> editText;
    std::function<void(QWidget*)> connectCamera;
};

}  // namespace vlm::app
