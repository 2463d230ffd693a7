#pragma once

#include "models/camera/program_fx.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace vlm::app {

class ToggleSwitch;

// What the social overlay dialog answers: the overlay's five fields, and whether to switch the
// program to portrait and a single camera.
struct TikTokSettings {
    bool isEnabled = true;
    std::string handle;
    std::string caption;
    std::string soundLabel;
    bool hasActionRail = true;
    bool appliesFormat = false;

    // The five overlay fields, without the output shape.
    ProgramFxChanges changes() const;
};

// The vertical social overlay's settings: handle, caption, sound label, the decorative rail,
// "Apply TikTok format" (fixed while live) and "Show on program". OK answers the trimmed texts;
// the format applies only with the overlay shown and the broadcast off air.
class TikTokDialog : public ModalDialog {
    Q_OBJECT
public:
    TikTokDialog(const ProgramFx& fx, bool isLive);

    TikTokSettings settings() const;

    static QCoro::Task<std::optional<TikTokSettings>> ask(QWidget* context, ProgramFx fx, bool isLive);

private:
    bool _isLive = false;
    QLineEdit* _handle = nullptr;
    QPlainTextEdit* _caption = nullptr;
    QLineEdit* _sound = nullptr;
    ToggleSwitch* _actionRail = nullptr;
    ToggleSwitch* _applyFormat = nullptr;
    ToggleSwitch* _enabled = nullptr;
};

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::TikTokSettings)
