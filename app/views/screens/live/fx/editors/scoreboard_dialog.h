#pragma once

#include "models/camera/program_fx.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vlm::app {

class GraphicsPreview;
class PictureCache;
class ToggleSwitch;

// The scoreboard's editor: style, title, both teams (name, score, logo, colour), "Reset score",
// size, "Show on program" and a live preview. OK answers the scoreboard fields only, so that
// whatever changed elsewhere while it was open stays.
class ScoreboardDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    explicit ScoreboardDialog(const ProgramFx& fx);
    ~ScoreboardDialog() override;

    // The look it was opened with, the working copy's scoreboard fields put in.
    ProgramFx draft() const;
    // The fields draft() replaces, with their values.
    ProgramFxChanges draftChanges() const;
    GraphicsPreview* preview() const { return _preview; }

    static QString scoreboardStyleLabel(ScoreboardStyle style);

    static QCoro::Task<std::optional<ProgramFxChanges>> ask(QWidget* context, ProgramFx fx);

private:
    enum class Team { a, b };
    struct TeamControls;

    QWidget* _teamRow(Team team);
    QWidget* _teamExtras(Team team);
    QCoro::Task<> _pickLogo(Team team);
    TeamControls& _controls(Team team);
    void _refresh();

    ProgramFx _opened;
    bool _enabled = true;
    ScoreboardStyle _style = ScoreboardStyle::pill;
    double _scale = 1.0;
    QLineEdit* _title = nullptr;
    std::unique_ptr<TeamControls> _teamA;
    std::unique_ptr<TeamControls> _teamB;
    std::unique_ptr<PictureCache> _pictures;
    GraphicsPreview* _preview = nullptr;
    ToggleSwitch* _enabledSwitch = nullptr;
};

}  // namespace vlm::app

Q_DECLARE_METATYPE(vlm::app::ProgramFxChanges)
