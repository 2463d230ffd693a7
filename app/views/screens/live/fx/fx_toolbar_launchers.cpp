// The sheet's launchers: each opens a dialog and applies only its own fields when it closes.
#include "editors/countdown_dialog.h"
#include "editors/fx_text_dialog.h"
#include "editors/lower_third_dialog.h"
#include "editors/picture_pick.h"
#include "editors/scoreboard_dialog.h"
#include "editors/tiktok_dialog.h"
#include "fx_labels.h"
#include "fx_toolbar.h"
#include "l10n/app_localizations.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace vlm::app {

namespace {

// Milliseconds in one minute, used to turn a dialog's minute count into an absolute deadline.
constexpr std::int64_t kMinuteMs = 60'000;

// Returns an absolute epoch-millisecond deadline. For example, 5 minutes gives now + 300000.
std::int64_t minutesFromNow(int minutes)
{
    return QDateTime::currentMSecsSinceEpoch() + static_cast<std::int64_t>(minutes) * kMinuteMs;
}

}  // namespace

QCoro::Task<> FxToolbar::_editTicker()
{
    // The models are copied into the coroutine frame before any await, so the code after the
    // dialog reads only this copy and not members of the toolbar.
    const FxModels models = _models;
    const ProgramFx fx = models.programFx();
    const QString title = fxText("News ticker", "แถบข่าววิ่ง");
    const QString initial = QString::fromStdString(fx.tickerText);
    const QString hint = fxText("Scrolling message…", "ข้อความที่จะวิ่ง…");
    const std::optional<QString> answer = co_await FxTextDialog::ask(this, title, initial, hint);
    // Cancel leaves the ticker untouched.
    if (!answer)
        co_return;
    const std::string text = answer->trimmed().toStdString();
    // Blank or whitespace-only text turns the ticker off and clears its text; "  " gives
    // tickerEnabled false and tickerText "". Any other text is stored trimmed and turns the ticker
    // on.
    models.camera->changeProgramFx({.tickerEnabled = !text.empty(), .tickerText = text});
}

QCoro::Task<> FxToolbar::_editTikTok()
{
    const FxModels models = _models;
    const ProgramFx fx = models.programFx();
    const bool isLive = models.isLive();
    // The dialog is handed the effects and live status as they are when it opens.
    const std::optional<TikTokSettings> answer = co_await TikTokDialog::ask(this, fx, isLive);
    if (!answer)
        co_return;
    ProgramFxChanges changes = answer->changes();
    // The shape is tested when the dialog closes: a broadcast may have started meanwhile.
    const bool appliesFormat = answer->appliesFormat && !models.isLive();
    // Portrait 9:16 rides in the same change as the dialog's fields. The single layout mode is set
    // only after that change is applied.
    if (appliesFormat)
        changes.aspect = ProgramAspect::portrait9x16;
    models.camera->changeProgramFx(changes);
    if (appliesFormat)
        models.camera->setProgramLayoutMode(CameraPresetLayoutMode::single);
}

QCoro::Task<> FxToolbar::_editScoreboard(bool isTurningOn)
{
    const FxModels models = _models;
    ProgramFx fx = models.programFx();
    // When the scoreboard is being switched on, the dialog opens on a copy that already has it
    // enabled. Nothing is stored unless the dialog confirms, so Cancel leaves it off.
    if (isTurningOn)
        fx = fx.copyWith({.scoreboardEnabled = true});
    const std::optional<ProgramFxChanges> answer = co_await ScoreboardDialog::ask(this, fx);
    if (answer)
        models.camera->changeProgramFx(*answer);
}

QCoro::Task<> FxToolbar::_editStandby()
{
    const FxModels models = _models;
    // Works as a toggle: active standby is switched off and its countdown cleared without showing
    // any dialog.
    if (models.programFx().standbyEnabled) {
        models.camera->changeProgramFx({.standbyEnabled = false, .standbyCountdownEndMs = 0});
        co_return;
    }
    const std::optional<int> minutes = co_await CountdownDialog::ask(this);
    if (!minutes)
        co_return;
    models.camera->changeProgramFx(
        {.standbyEnabled = true, .standbyCountdownEndMs = *minutes >= 1 ? minutesFromNow(*minutes) : 0});
}

QCoro::Task<> FxToolbar::_addLowerThird()
{
    const FxModels models = _models;
    ProgramLowerThird fresh;
    // Each new lower third gets a random UUID without braces. Rows and editors find it by that id
    // later.
    fresh.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::optional<ProgramLowerThird> answer = co_await LowerThirdDialog::ask(this, fresh);
    if (!answer)
        co_return;
    // A lower third with a blank title, a blank subtitle and no auto text would show nothing, so
    // it is dropped instead of added.
    const bool isEmpty = QString::fromStdString(answer->title).trimmed().isEmpty() &&
                         QString::fromStdString(answer->subtitle).trimmed().isEmpty() &&
                         answer->autoText == LowerThirdAuto::none;
    if (!isEmpty)
        models.camera->addLowerThird(*answer);
}

QCoro::Task<> FxToolbar::_editLowerThird(std::string id)
{
    const FxModels models = _models;
    const std::vector<ProgramLowerThird>& list = models.programFx().lowerThirds;
    const auto found = std::find_if(list.begin(), list.end(), [&id](const auto& item) { return item.id == id; });
    // If the item was removed before the editor launched, no dialog opens.
    if (found == list.end())
        co_return;
    const std::optional<ProgramLowerThird> answer = co_await LowerThirdDialog::ask(this, *found);
    if (answer)
        models.camera->replaceLowerThird(*answer);
}

QCoro::Task<> FxToolbar::_pickImageOverlay()
{
    const FxModels models = _models;
    const QString pickerName = QStringLiteral("fxImageOverlayPicker");
    const std::optional<QString> path = co_await pickFxPicture(this, pickerName);
    if (path)
        models.camera->addImageOverlay(path->toStdString());
}

QCoro::Task<> FxToolbar::_editCustomSlate()
{
    const FxModels models = _models;
    const ProgramFx fx = models.programFx();
    // Arguments are made before the co_await: temporaries inside it are not safe with every
    // compiler we build with.
    const QString title = fxText("Custom slate", "สเลทกำหนดเอง");
    // The dialog is prefilled only when the slate is already custom. Otherwise it starts empty.
    const QString initial = fx.slate == ProgramSlate::custom ? QString::fromStdString(fx.slateText) : QString();
    const QString hint = fxText("e.g. LIVE IN 10 MIN", "เช่น เริ่มไลฟ์ใน 10 นาที");
    const std::optional<QString> answer = co_await FxTextDialog::ask(this, title, initial, hint);
    if (!answer)
        co_return;
    const std::string text = answer->trimmed().toStdString();
    // Blank text clears the slate to none. Any other text makes a custom slate with the trimmed
    // text.
    models.camera->changeProgramFx(
        {.slate = text.empty() ? ProgramSlate::none : ProgramSlate::custom, .slateText = text});
}

QCoro::Task<> FxToolbar::_armCountdown()
{
    const FxModels models = _models;
    const std::optional<int> minutes = co_await CountdownDialog::ask(this);
    if (!minutes)
        co_return;
    // A positive count arms a countdown clock to now plus that many minutes. Zero or less turns
    // the clock off and clears the deadline.
    if (*minutes > 0)
        models.camera->changeProgramFx({.clockMode = ProgramClockMode::countdown, .countdownEndMs = minutesFromNow(*minutes)});
    else
        models.camera->changeProgramFx({.clockMode = ProgramClockMode::none, .countdownEndMs = 0});
}

QCoro::Task<> FxToolbar::_pickLogoImage()
{
    const FxModels models = _models;
    const QString pickerName = QStringLiteral("fxLogoPicker");
    const std::optional<QString> path = co_await pickFxPicture(this, pickerName);
    if (path)
        models.camera->changeProgramFx({.logoEnabled = true, .logoCustomPath = path->toStdString()});
}

}  // namespace vlm::app
