// The rows of the Effects sheet's five tabs.
#include "fx_controls.h"
#include "fx_labels.h"
#include "fx_row.h"
#include "fx_toolbar.h"
#include "l10n/app_localizations.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Converts the standard library strings of the look into Qt text.
QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// Text made only of whitespace counts as blank, so it falls back to the default label.
bool isBlank(const std::string& value)
{
    return text(value).trimmed().isEmpty();
}

// Formats the score as A-name, score, en dash, score, B-name; for example "Home 2–1 Away".
QString scoreLine(const ProgramFx& fx)
{
    return text(fx.teamAName) + QStringLiteral(" ") + QString::number(fx.teamAScore) + QStringLiteral("–") +
           QString::number(fx.teamBScore) + QStringLiteral(" ") + text(fx.teamBName);
}

// Builds the title "Image" followed by the given number; callers pass a number that starts at 1.
QString imageTitle(int position)
{
    return fxText("Image", "รูป") + QStringLiteral(" ") + QString::number(position);
}

// Placeholder line shown in the On tab when no effect is on air: a dim glyph and italic text in
// faded white.
QWidget* noEffectsLine()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("fxNothingOnAir"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 18, 12, 18);
    auto* moon = new QLabel(line);
    moon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::pausedCircle, QColor::fromRgbF(1, 1, 1, 0.45f), 18));
    row->addWidget(moon);
    auto* label = new QLabel(fxText("No effects on air", "ยังไม่มีลูกเล่นออกอากาศ"), line);
    label->setObjectName(QStringLiteral("fxNothingOnAirText"));
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 115);"));
    row->addWidget(label, 1);
    return line;
}

}  // namespace

// A switch whose "on" opens the graphic's editor, and whose "off" takes it off air at once.
QWidget* FxToolbar::_editorSwitch(bool value, std::function<QCoro::Task<>()> edit, ProgramFxChanges off)
{
    // The switch's "on" only launches the editor and changes nothing by itself, so the look turns
    // on only when the editor applies it. "Off" applies the given changes at once.
    return fxSwitch([this, edit = std::move(edit), off = std::move(off)](bool on) {
        if (on)
            launch(edit());
        else
            _change(off);
    }, value);
}

std::vector<QWidget*> FxToolbar::_groupsForTab(const ProgramFx& fx, bool isPictureInPicture)
{
    // Builds the views for the selected tab.
    return _viewsOfTab(_tab, fx, isPictureInPicture);
}

// Used both for the shown tab and, by _tallestTabHeight, for tabs that are measured but never
// shown.
std::vector<QWidget*> FxToolbar::_viewsOfTab(FxTab tab, const ProgramFx& fx, bool isPictureInPicture)
{
    switch (tab) {
    case FxTab::on:
        return _activeRows(fx);
    case FxTab::branding:
        return _brandingRows(fx);
    case FxTab::graphics:
        return _graphicsRows(fx);
    case FxTab::look:
        return _lookRows(fx);
    case FxTab::output:
        return _outputRows(fx, isPictureInPicture);
    }
    return {};
}

// Branding holds three sections: a lower third header with one row per preset, the logo with its
// controls, and image overlays with one row per preset, followed by the ticker.
std::vector<QWidget*> FxToolbar::_brandingRows(const ProgramFx& fx)
{
    const auto isShown = [](const auto& item) { return item.shown; };
    std::vector<QWidget*> views;
    const QString lowerThirdNote =
        fx.lowerThirds.empty()
            ? fxText("Name / title bars — add as many presets as you need", "แถบชื่อ — เพิ่มเป็น preset ได้หลายอัน")
            : AppLocalizations::copy(QString::number(fx.lowerThirds.size()) + QStringLiteral(" preset(s) · toggle each on-air"),
                                     QStringLiteral("มี ") + QString::number(fx.lowerThirds.size()) +
                                         QStringLiteral(" อัน · เปิด/ปิดทีละอัน"));
    // The lower third header is tinted when any preset is shown. Both its Add button and a tap on
    // the row start the add flow.
    views.push_back(_row(QStringLiteral("lowerThird"), GlyphIcon::Kind::pencil, fxText("Lower third", "แถบชื่อ"),
                         lowerThirdNote, std::any_of(fx.lowerThirds.begin(), fx.lowerThirds.end(), isShown),
                         actionSquare(fxText("Add", "เพิ่ม"), [this]() { launch(_addLowerThird()); }, GlyphIcon::Kind::plus),
                         [this]() { launch(_addLowerThird()); }));
    for (const ProgramLowerThird& lowerThird : fx.lowerThirds)
        views.push_back(_lowerThirdRow(lowerThird));

    // The logo scale is shown as a whole percent; 0.18 becomes "18".
    const QString percent = QString::number(std::lround(fx.logoScale * 100));
    const QString logoNote = fx.logoEnabled
                                 ? AppLocalizations::copy(QStringLiteral("Size ") + percent +
                                                              QStringLiteral("% · drag on the monitor or use − +"),
                                                          QStringLiteral("ขนาด ") + percent +
                                                              QStringLiteral("% · ลากบนจอ หรือกด − +"))
                                 : fxText("Brand mark pinned in a corner", "โลโก้ปักมุมจอ");
    views.push_back(_row(QStringLiteral("logo"), GlyphIcon::Kind::shield, fxText("Logo", "โลโก้"), logoNote,
                         fx.logoEnabled,
                         fxSwitch([this](bool on) { _change({.logoEnabled = on}); }, fx.logoEnabled)));
    // The corner, image and size controls appear only while the logo is on, in one sub-row.
    if (fx.logoEnabled) {
        std::vector<QWidget*> controls = {_logoCornerChip(fx), _logoImageChip(fx)};
        for (QWidget* button : _logoSizeChips(fx))
            controls.push_back(button);
        views.push_back(fxSubRow(controls));
    }

    const auto overlays = static_cast<int>(fx.imageOverlays.size());
    // The header is tinted when at least one overlay is shown. Its note gives the total count and
    // the count on air.
    const auto shownOverlays = static_cast<int>(std::count_if(fx.imageOverlays.begin(), fx.imageOverlays.end(), isShown));
    const QString overlayNote =
        overlays == 0 ? fxText("Drop a picture anywhere on the program", "วางรูปตรงไหนก็ได้บนจอ")
                      : AppLocalizations::copy(QString::number(overlays) + QStringLiteral(" preset(s) · ") +
                                                   QString::number(shownOverlays) + QStringLiteral(" on air"),
                                               QString::number(overlays) + QStringLiteral(" รูป · ออกอากาศ ") +
                                                   QString::number(shownOverlays));
    views.push_back(_row(QStringLiteral("imageOverlay"), GlyphIcon::Kind::brokenImage, fxText("Image overlay", "รูปวางทับ"),
                         overlayNote, shownOverlays > 0,
                         actionSquare(fxText("Add", "เพิ่ม"), [this]() { launch(_pickImageOverlay()); }, GlyphIcon::Kind::plus),
                         [this]() { launch(_pickImageOverlay()); }));
    // Overlay rows get their 0-based position in the list, which _imageOverlayRow receives as its
    // position.
    for (int position = 0; position < overlays; ++position)
        views.push_back(_imageOverlayRow(fx.imageOverlays[static_cast<std::size_t>(position)], position));

    // The subtitle shows the ticker's own text when it is not blank. The switch opens the editor
    // to turn it on and turns it off directly.
    views.push_back(_row(QStringLiteral("ticker"), GlyphIcon::Kind::terminal, fxText("News ticker", "แถบข่าววิ่ง"),
                         isBlank(fx.tickerText) ? fxText("Scrolling headline strip", "แถบข้อความวิ่ง") : text(fx.tickerText),
                         fx.tickerEnabled,
                         _editorSwitch(fx.tickerEnabled, [this]() { return _editTicker(); }, {.tickerEnabled = false}),
                         [this]() { launch(_editTicker()); }));
    return views;
}

std::vector<QWidget*> FxToolbar::_graphicsRows(const ProgramFx& fx)
{
    std::vector<QWidget*> views;
    // The switch turns the scoreboard on through its editor, with the scoreboard requested on air.
    // A tap on the row opens the same editor without that request.
    views.push_back(_row(QStringLiteral("scoreboard"), GlyphIcon::Kind::gamepad, fxText("Scoreboard", "สกอร์บอร์ด"),
                         fx.scoreboardEnabled ? scoreLine(fx) : fxText("Live score for two teams", "คะแนนสดสองทีม"),
                         fx.scoreboardEnabled,
                         _editorSwitch(fx.scoreboardEnabled, [this]() { return _editScoreboard(true); },
                                       {.scoreboardEnabled = false}),
                         [this]() { launch(_editScoreboard()); }));
    // The score buttons sub-row is added only while the scoreboard is on.
    if (fx.scoreboardEnabled)
        views.push_back(fxSubRow(_scorePlusChips(fx)));
    views.push_back(_row(QStringLiteral("clock"), GlyphIcon::Kind::solidClock,
                         fxText("Clock & countdown", "นาฬิกา/นับถอยหลัง"),
                         fxText("Show the time or a countdown", "แสดงเวลาจริงหรือนับถอยหลัง"),
                         fx.clockMode != ProgramClockMode::none, _clockChip(fx)));
    views.push_back(_row(QStringLiteral("slate"), GlyphIcon::Kind::playScreen, fxText("Slate card", "สเลทคั่นรายการ"),
                         fxText("Full-screen title / break card", "การ์ดชื่อรายการเต็มจอ"),
                         fx.slate != ProgramSlate::none, _slateChip(fx)));
    // The standby switch ignores its new value and always opens the standby editor. Turning
    // standby off is done from there or from the On tab.
    views.push_back(_row(QStringLiteral("standby"), GlyphIcon::Kind::solidHourglass,
                         fxText("Standby screen", "หน้ารอเริ่ม"),
                         fxText("Holding card before you go live", "หน้ารอก่อนเริ่มไลฟ์"), fx.standbyEnabled,
                         fxSwitch([this](bool) { launch(_editStandby()); }, fx.standbyEnabled),
                         [this]() { launch(_editStandby()); }));
    return views;
}

// The Look tab holds four effects with switches or chips, plus the transition chooser.
std::vector<QWidget*> FxToolbar::_lookRows(const ProgramFx& fx)
{
    std::vector<QWidget*> views;
    views.push_back(_row(QStringLiteral("filter"), GlyphIcon::Kind::palette, fxText("Look filter", "ฟิลเตอร์ภาพ"),
                         fxText("Colour grade the whole program", "ปรับโทนสีทั้งภาพ"), fx.filter != ProgramFilter::none,
                         _filterChip(fx)));
    views.push_back(_row(QStringLiteral("vignette"), GlyphIcon::Kind::ring, fxText("Vignette", "ขอบมืด"),
                         fxText("Darken the frame edges", "ทำให้ขอบภาพมืดลง"), fx.vignetteEnabled,
                         fxSwitch([this](bool on) { _change({.vignetteEnabled = on}); }, fx.vignetteEnabled)));
    views.push_back(_row(QStringLiteral("grain"), GlyphIcon::Kind::equalizer, fxText("Film grain", "ฟิล์มเกรน"),
                         fxText("Subtle analog texture", "เพิ่มเนื้อฟิล์มบาง ๆ"), fx.grainEnabled,
                         fxSwitch([this](bool on) { _change({.grainEnabled = on}); }, fx.grainEnabled)));
    views.push_back(_row(QStringLiteral("fade"), GlyphIcon::Kind::contrast, fxText("Fade to black", "เฟดจอดำ"),
                         fxText("Dip the whole program to black", "หรี่ภาพออกอากาศเป็นจอดำ"), fx.fadeToBlack,
                         fxSwitch([this](bool on) { _change({.fadeToBlack = on}); }, fx.fadeToBlack)));
    // The transition row always passes false for isActive, so it is never tinted, whichever
    // transition is set.
    views.push_back(_row(QStringLiteral("transition"), GlyphIcon::Kind::compareArrows, fxText("Transition", "การตัดภาพ"),
                         fxText("Cut or dissolve between sources", "ตัดหรือค่อย ๆ เปลี่ยนภาพ"), false,
                         _transitionChip(fx)));
    return views;
}

// The live flag is read once, so the aspect row's glyph and subtitle agree with the chip's lock
// for this build.
std::vector<QWidget*> FxToolbar::_outputRows(const ProgramFx& fx, bool isPictureInPicture)
{
    const bool isLive = _models.isLive();
    std::vector<QWidget*> views;
    views.push_back(_row(QStringLiteral("captureTarget"), GlyphIcon::Kind::videocam,
                         fxText("What to stream", "สิ่งที่จะสตรีม"),
                         fxText("Program, app screen, or device", "โปรดักชัน หน้าแอป หรือหน้าจอเครื่อง"),
                         fx.captureTarget != ProgramCaptureTarget::production, _captureTargetChip(fx)));
    views.push_back(_row(QStringLiteral("aspect"), isLive ? GlyphIcon::Kind::key : GlyphIcon::Kind::openInFull,
                         fxText("Output shape", "สัดส่วนภาพออก"),
                         isLive ? fxText("Locked while live", "ล็อกระหว่างไลฟ์") : fxText("16:9, 9:16, or 1:1", "16:9, 9:16 หรือ 1:1"),
                         fx.aspect != ProgramAspect::landscape16x9, _aspectChip(fx)));
    // The subtitle shows the handle only while the layout is on and the handle is not blank.
    views.push_back(_row(QStringLiteral("tiktok"), GlyphIcon::Kind::note, fxText("TikTok layout", "เลย์เอาต์ TikTok"),
                         fx.tiktokEnabled && !isBlank(fx.tiktokHandle)
                             ? text(fx.tiktokHandle)
                             : fxText("Vertical social overlay", "โอเวอร์เลย์แนวตั้งสไตล์โซเชียล"),
                         fx.tiktokEnabled,
                         _editorSwitch(fx.tiktokEnabled, [this]() { return _editTikTok(); }, {.tiktokEnabled = false}),
                         [this]() { launch(_editTikTok()); }));
    // The emoji row is never tinted; its chip only sends a one-off burst.
    views.push_back(_row(QStringLiteral("emoji"), GlyphIcon::Kind::solidHeart, fxText("Emoji reaction", "อิโมจิเด้ง"),
                         fxText("Burst a reaction over the video", "ปล่อยอิโมจิเด้งบนจอ"), false, _emojiChip()));
    // The PiP rows appear only in picture-in-picture layout. The header row is always tinted and
    // has no trailing control; its controls sit in the sub-row below.
    if (isPictureInPicture) {
        views.push_back(_row(QStringLiteral("pip"), GlyphIcon::Kind::desktop, fxText("PiP inset", "ภาพซ้อน"),
                             fxText("Corner and size of the small window", "มุมและขนาดของภาพเล็ก"), true, nullptr));
        views.push_back(fxSubRow(_pipChips(fx)));
    }
    return views;
}

// Note the parameter order: off, then subtitle, then title. Keys are prefixed "on." so these rows
// keep their tint state apart from rows with the same name in other tabs.
FxRow* FxToolbar::_onRow(const QString& key, GlyphIcon::Kind icon, std::function<void()> off, const QString& subtitle,
                         const QString& title, std::function<void()> onTap)
{
    // The switch starts on. Turning it off calls off when it is set, and turning it back on does
    // nothing, so the rebuild that follows removes the row.
    return _row(QStringLiteral("on.") + key, icon, title, subtitle, true, fxSwitch([off](bool on) {
                    if (!on && off)
                        off();
                }, true),
                std::move(onTap));
}

// Lists, in a fixed order, one row for each effect currently on air, each with a switch that takes
// it off. If none are on, it returns just the placeholder line.
std::vector<QWidget*> FxToolbar::_activeRows(const ProgramFx& fx)
{
    const QString onAir = fxText("On air — switch off to remove", "ออกอากาศอยู่ — ปิดสวิตช์เพื่อเอาออก");
    LocalCameraViewModel* camera = _models.camera;
    std::vector<QWidget*> rows;
    for (const ProgramLowerThird& lowerThird : fx.lowerThirds) {
        if (!lowerThird.shown)
            continue;
        // The id is copied so the off action and the editor launch stay valid after the look
        // changes. Lower thirds are keyed and edited by id, not by position.
        const std::string id = lowerThird.id;
        rows.push_back(_onRow(QStringLiteral("lowerThird.") + text(id), GlyphIcon::Kind::pencil,
                              [camera, id]() { camera->updateLowerThird(id, false); }, onAir,
                              isBlank(lowerThird.title) ? fxText("Lower third", "แถบชื่อ") : text(lowerThird.title),
                              [this, id]() { launch(_editLowerThird(id)); }));
    }
    if (fx.logoEnabled)
        rows.push_back(_onRow(QStringLiteral("logo"), GlyphIcon::Kind::shield, [this]() { _change({.logoEnabled = false}); },
                              onAir, fxText("Logo", "โลโก้")));
    // Overlay titles count from 1 over all overlays, shown or not. For example, with [hidden,
    // shown], the shown one is titled "Image 2", matching its place in the Branding tab.
    for (std::size_t index = 0; index < fx.imageOverlays.size(); ++index) {
        const ProgramImageOverlay& overlay = fx.imageOverlays[index];
        if (!overlay.shown)
            continue;
        const std::string id = overlay.id;
        rows.push_back(_onRow(QStringLiteral("image.") + text(id), GlyphIcon::Kind::brokenImage,
                              [camera, id]() { camera->setImageOverlayShown(id, false); }, onAir,
                              imageTitle(static_cast<int>(index) + 1)));
    }
    if (fx.tickerEnabled)
        rows.push_back(_onRow(QStringLiteral("ticker"), GlyphIcon::Kind::terminal,
                              [this]() { _change({.tickerEnabled = false}); }, onAir,
                              isBlank(fx.tickerText) ? fxText("Ticker", "แถบข่าว") : text(fx.tickerText),
                              [this]() { launch(_editTicker()); }));
    if (fx.tiktokEnabled)
        rows.push_back(_onRow(QStringLiteral("tiktok"), GlyphIcon::Kind::note,
                              [this]() { _change({.tiktokEnabled = false}); }, onAir,
                              isBlank(fx.tiktokHandle) ? QStringLiteral("TikTok") : text(fx.tiktokHandle),
                              [this]() { launch(_editTikTok()); }));
    if (fx.scoreboardEnabled)
        rows.push_back(_onRow(QStringLiteral("scoreboard"), GlyphIcon::Kind::gamepad,
                              [this]() { _change({.scoreboardEnabled = false}); }, onAir, scoreLine(fx),
                              [this]() { launch(_editScoreboard()); }));
    // Switching the clock off also zeroes the countdown end, and the standby row below does the
    // same for its own countdown.
    if (fx.clockMode != ProgramClockMode::none)
        rows.push_back(_onRow(QStringLiteral("clock"), GlyphIcon::Kind::solidClock,
                              [this]() { _change({.clockMode = ProgramClockMode::none, .countdownEndMs = 0}); }, onAir,
                              fx.clockMode == ProgramClockMode::countdown ? fxText("Countdown", "นับถอยหลัง")
                                                                          : fxText("Live clock", "นาฬิกาเวลาจริง")));
    if (fx.slate != ProgramSlate::none)
        rows.push_back(_onRow(QStringLiteral("slate"), GlyphIcon::Kind::playScreen,
                              [this]() { _change({.slate = ProgramSlate::none}); }, onAir, fxSlateLabel(fx.slate)));
    if (fx.standbyEnabled)
        rows.push_back(_onRow(QStringLiteral("standby"), GlyphIcon::Kind::solidHourglass,
                              [this]() { _change({.standbyEnabled = false, .standbyCountdownEndMs = 0}); }, onAir,
                              fxText("Standby", "หน้ารอเริ่ม"), [this]() { launch(_editStandby()); }));
    if (fx.filter != ProgramFilter::none)
        rows.push_back(_onRow(QStringLiteral("filter"), GlyphIcon::Kind::palette,
                              [this]() { _change({.filter = ProgramFilter::none}); }, onAir, filterLabel(fx.filter)));
    if (fx.vignetteEnabled)
        rows.push_back(_onRow(QStringLiteral("vignette"), GlyphIcon::Kind::ring,
                              [this]() { _change({.vignetteEnabled = false}); }, onAir, fxText("Vignette", "ขอบมืด")));
    if (fx.grainEnabled)
        rows.push_back(_onRow(QStringLiteral("grain"), GlyphIcon::Kind::equalizer,
                              [this]() { _change({.grainEnabled = false}); }, onAir, fxText("Film grain", "ฟิล์มเกรน")));
    if (fx.fadeToBlack)
        rows.push_back(_onRow(QStringLiteral("fade"), GlyphIcon::Kind::contrast,
                              [this]() { _change({.fadeToBlack = false}); }, onAir, fxText("Fade to black", "เฟดจอดำ")));
    // Nothing on air still gives the list one view, so the tab is not empty.
    if (rows.empty())
        rows.push_back(noEffectsLine());
    return rows;
}

}  // namespace vlm::app
