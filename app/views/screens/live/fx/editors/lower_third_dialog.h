#pragma once

#include "models/camera/program_lower_third.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vlm::app {

class GraphicsPreview;
class OverlayColorPicker;
class ToggleSwitch;

// The editor of one lower third: title, second line or an automatic track caption, the quick
// fills, style, accent, size, a live preview and "Show on program". OK answers a copy of the
// lower third it was opened with (same id and place) holding the edited values.
class LowerThirdDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit LowerThirdDialog(const ProgramLowerThird& lowerThird);

    ProgramLowerThird result() const;
    // Presses the quick-fill chip of that row (0 "Now playing" … 7 "Breaking").
    void quickFill(int row);

    static QCoro::Task<std::optional<ProgramLowerThird>> ask(QWidget* context, ProgramLowerThird lowerThird);

private:
    void _setAuto(LowerThirdAuto autoText);
    void _refresh();

    ProgramLowerThird _given;
    LowerThirdAuto _auto = LowerThirdAuto::none;
    LowerThirdStyle _style = LowerThirdStyle::bar;
    double _scale = 1.0;
    std::int64_t _accent = 0;
    QLineEdit* _title = nullptr;
    QLineEdit* _subtitle = nullptr;
    QWidget* _autoRow = nullptr;
    QLabel* _autoNote = nullptr;
    OverlayColorPicker* _picker = nullptr;
    GraphicsPreview* _preview = nullptr;
    ToggleSwitch* _enabled = nullptr;
};

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::ProgramLowerThird)
