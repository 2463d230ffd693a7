// The chips and buttons inside the Effects sheet's rows.
#include "fx_controls.h"
#include "fx_labels.h"
#include "fx_row.h"
#include "fx_toolbar.h"
#include "l10n/app_localizations.h"
#include "platform/broadcast_bridge.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/aspect_label.h"

#include <algorithm>
#include <array>

namespace vlm::app {

namespace {

// Chips use the accent color when their effect is on and grey otherwise.
QColor accentWhen(bool isOn)
{
    return QColor::fromRgba(isOn ? FxRow::kAccent : ViewStyle::kGrey);
}

// Logo scale moves in steps of 0.03 and is clamped between 0.05 and 0.6 of the frame.
constexpr double kLogoStep = 0.03;
constexpr double kLogoMinimum = 0.05;
constexpr double kLogoMaximum = 0.6;
// A PiP scale up to 0.27 counts as small and one from 0.41 up counts as large; anything between is
// medium.
constexpr double kPipSmallUpTo = 0.27;
constexpr double kPipLargeFrom = 0.41;

// Pixel size of the program output for each aspect. Only the device-screen capture start uses it.
// The 1280×720 return is reached only for a value outside the cases.
QSize outputSize(ProgramAspect aspect)
{
    switch (aspect) {
    case ProgramAspect::landscape16x9:
        return {1280, 720};
    case ProgramAspect::portrait9x16:
        return {720, 1280};
    case ProgramAspect::square1x1:
        return {720, 720};
    }
    return {1280, 720};
}

}  // namespace

// Builds one menu item per emoji in the fixed table. Each item holds its own string copy and the
// camera pointer, so it does not depend on this widget when it runs.
QWidget* FxToolbar::_emojiChip()
{
    static const std::array<const char*, 8> kEmoji = {"❤️", "🔥", "👏", "😂", "🎉", "👍", "⭐", "😮"};
    LocalCameraViewModel* camera = _models.camera;
    std::vector<FxMenuItem> items;
    for (const char* emoji : kEmoji) {
        const std::string burst = emoji;
        items.push_back({QString::fromUtf8(emoji), [camera, burst]() { camera->triggerEmojiBurst(burst); }});
    }
    auto* chip = new FxChip(GlyphIcon::Kind::solidHeart, accentWhen(true), fxText("Emoji", "อิโมจิ"),
                            fxText("Emoji reaction", "อิโมจิเด้ง"), std::move(items), false);
    // The chip is set to show its items large, so the emoji glyphs are easy to hit.
    chip->setLargeItems(true);
    return chip;
}

QWidget* FxToolbar::_aspectChip(const ProgramFx& fx)
{
    const bool isLive = _models.isLive();
    std::vector<FxMenuItem> items;
    const std::array<std::pair<ProgramAspect, QString>, 3> choices = {{
        {ProgramAspect::landscape16x9, fxText("Landscape 16:9", "แนวนอน 16:9")},
        {ProgramAspect::portrait9x16, fxText("Portrait 9:16 (TikTok/Reels)", "แนวตั้ง 9:16 (TikTok/Reels)")},
        {ProgramAspect::square1x1, fxText("Square 1:1", "จัตุรัส 1:1")},
    }};
    // The models are copied into each item, and each item checks the live flag again when it
    // applies, so a choice made after going live is dropped.
    const FxModels models = _models;
    for (const auto& [aspect, text] : choices) {
        const ProgramAspect chosen = aspect;
        // The lock is checked when the choice applies: the broadcast may have started since.
        items.push_back({text, [models, chosen]() {
                             if (!models.isLive())
                                 models.camera->changeProgramFx({.aspect = chosen});
                         },
                         true, fx.aspect == aspect});
    }
    // While live, the chip shows a key glyph, turns grey and is locked with an explanation. Off
    // air, it shows the current aspect's label in the accent color.
    auto* chip = new FxChip(isLive ? GlyphIcon::Kind::key : GlyphIcon::Kind::openInFull, accentWhen(!isLive),
                            aspectLabel(fx.aspect), fxText("Output shape", "สัดส่วนภาพออก"), std::move(items), true);
    if (isLive)
        chip->lock(fxText("Locked while live — stop the stream to change the output shape",
                        "ล็อกระหว่างไลฟ์ — หยุดสตรีมก่อนจึงเปลี่ยนสัดส่วนภาพได้"));
    return chip;
}

// Builds the capture source chip. Device screen is offered only when the bridge supports program
// video; otherwise it is disabled and tagged "(soon)".
QWidget* FxToolbar::_captureTargetChip(const ProgramFx& fx)
{
    const bool supported = _models.bridge->isProgramVideoSupported();
    const auto labelFor = [](ProgramCaptureTarget target) {
        switch (target) {
        case ProgramCaptureTarget::production:
            return fxText("Production", "โปรดักชัน");
        case ProgramCaptureTarget::appScreen:
            return fxText("App screen", "หน้าแอป");
        case ProgramCaptureTarget::deviceScreen:
            return fxText("Device screen", "หน้าจอเครื่อง");
        }
        return QString();
    };
    const auto enabledFor = [supported](ProgramCaptureTarget target) {
        return target != ProgramCaptureTarget::deviceScreen || supported;
    };
    // The previous target and the output size are captured when the chip is built. A menu opened
    // before an aspect change would start capture at the old size.
    const ProgramCaptureTarget previous = fx.captureTarget;
    const QSize size = outputSize(fx.aspect);
    const FxModels models = _models;
    std::vector<FxMenuItem> items;
    for (ProgramCaptureTarget target : {ProgramCaptureTarget::production, ProgramCaptureTarget::appScreen,
                                        ProgramCaptureTarget::deviceScreen}) {
        QString text = labelFor(target);
        if (!enabledFor(target))
            text += QStringLiteral(" ") + fxText("(soon)", "(เร็ว ๆ นี้)");
        // The target is always stored first. While live, moving to device screen starts capture at
        // the output size (720×1280 for portrait), and leaving device screen stops it. Both calls
        // are launched and not awaited.
        items.push_back({text, [models, target, previous, size]() {
                             models.camera->setCaptureTarget(target);
                             // Off air the go-live flow starts the capture itself.
                             if (!models.isLive())
                                 return;
                             if (target == ProgramCaptureTarget::deviceScreen)
                                 launch(models.bridge->startScreenCapture(size.width(), size.height()));
                             else if (previous == ProgramCaptureTarget::deviceScreen)
                                 launch(models.bridge->stopScreenCapture());
                         },
                         enabledFor(target), target == fx.captureTarget});
    }
    // The glyph follows the current target; production keeps the camera glyph and is the only
    // target shown in grey.
    GlyphIcon::Kind icon = GlyphIcon::Kind::videocam;
    if (fx.captureTarget == ProgramCaptureTarget::appScreen)
        icon = GlyphIcon::Kind::touch;
    else if (fx.captureTarget == ProgramCaptureTarget::deviceScreen)
        icon = GlyphIcon::Kind::playScreen;
    return new FxChip(icon, accentWhen(fx.captureTarget != ProgramCaptureTarget::production),
                      labelFor(fx.captureTarget), fxText("What to stream", "สิ่งที่จะสตรีม"), std::move(items), true);
}

// Offers the four transitions with the current one marked. The chip is always accented, since a
// transition is always in force.
QWidget* FxToolbar::_transitionChip(const ProgramFx& fx)
{
    std::vector<FxMenuItem> items;
    for (ProgramTransition transition :
         {ProgramTransition::cut, ProgramTransition::fade, ProgramTransition::wipe, ProgramTransition::slide})
        items.push_back({transitionLabel(transition), [this, transition]() { _change({.transition = transition}); },
                         true, transition == fx.transition});
    return new FxChip(GlyphIcon::Kind::compareArrows, accentWhen(true), transitionLabel(fx.transition),
                      fxText("Transition style", "รูปแบบการตัดภาพ"), std::move(items), true);
}

// Offers the filters with the current one marked. The chip shows the filter's name when one is
// set, and a generic "Filter" label in grey when it is none.
QWidget* FxToolbar::_filterChip(const ProgramFx& fx)
{
    std::vector<FxMenuItem> items;
    for (ProgramFilter filter : {ProgramFilter::none, ProgramFilter::mono, ProgramFilter::sepia, ProgramFilter::vivid,
                                 ProgramFilter::warm, ProgramFilter::cool, ProgramFilter::noir, ProgramFilter::vintage})
        items.push_back({filterLabel(filter), [this, filter]() { _change({.filter = filter}); }, true,
                         filter == fx.filter});
    const bool isOn = fx.filter != ProgramFilter::none;
    return new FxChip(GlyphIcon::Kind::palette, accentWhen(isOn), isOn ? filterLabel(fx.filter) : fxText("Filter", "ฟิลเตอร์"),
                      fxText("Look filter", "ฟิลเตอร์ภาพ"), std::move(items), true);
}

QWidget* FxToolbar::_slateChip(const ProgramFx& fx)
{
    std::vector<FxMenuItem> items;
    for (ProgramSlate slate : {ProgramSlate::none, ProgramSlate::startingSoon, ProgramSlate::beRightBack,
                               ProgramSlate::thanks, ProgramSlate::intermission, ProgramSlate::technicalDifficulties,
                               ProgramSlate::custom}) {
        // Most slates apply at once, but Custom opens the custom slate editor instead. The editor
        // sets the slate and its text when its dialog closes.
        std::function<void()> choose = [this, slate]() { _change({.slate = slate}); };
        if (slate == ProgramSlate::custom)
            choose = [this]() { launch(_editCustomSlate()); };
        items.push_back({fxSlateLabel(slate), choose, true, slate == fx.slate});
    }
    // Label rules: none shows "Slate"; custom shows the trimmed slate text, or "Custom" when that
    // text is empty or only whitespace; any other slate shows its own label.
    QString label = fxSlateLabel(fx.slate);
    if (fx.slate == ProgramSlate::none) {
        label = fxText("Slate", "สเลท");
    } else if (fx.slate == ProgramSlate::custom) {
        const QString custom = QString::fromStdString(fx.slateText).trimmed();
        label = custom.isEmpty() ? fxText("Custom", "กำหนดเอง") : custom;
    }
    return new FxChip(GlyphIcon::Kind::playScreen, accentWhen(fx.slate != ProgramSlate::none), label,
                      fxText("Slate card", "สเลทคั่นรายการ"), std::move(items), true);
}

QWidget* FxToolbar::_clockChip(const ProgramFx& fx)
{
    // Turning the clock off also zeroes countdownEndMs, so no stale end time is left behind.
    // Countdown goes through its launcher to ask for an end time first.
    std::vector<FxMenuItem> items = {
        {fxText("Off", "ปิด"), [this]() { _change({.clockMode = ProgramClockMode::none, .countdownEndMs = 0}); }},
        {fxText("Live clock", "นาฬิกาเวลาจริง"), [this]() { _change({.clockMode = ProgramClockMode::clock}); }},
        {fxText("Countdown…", "นับถอยหลัง…"), [this]() { launch(_armCountdown()); }},
    };
    QString label = fxText("Clock", "นาฬิกา");
    if (fx.clockMode == ProgramClockMode::clock)
        label = fxText("Clock on", "นาฬิกา");
    else if (fx.clockMode == ProgramClockMode::countdown)
        label = fxText("Countdown", "นับถอยหลัง");
    return new FxChip(GlyphIcon::Kind::solidClock, accentWhen(fx.clockMode != ProgramClockMode::none), label,
                      fxText("Clock & countdown", "นาฬิกา/นับถอยหลัง"), std::move(items), false);
}

// The team names on the +1 buttons come from the look at build time. The rebuild that follows a
// name change refreshes them.
std::vector<QWidget*> FxToolbar::_scorePlusChips(const ProgramFx& fx)
{
    // Counted from the score as it is at the tap, so quick taps all count.
    return {
        actionSquare(fxText("Style & logos", "สไตล์/โลโก้"), [this]() { launch(_editScoreboard()); }, GlyphIcon::Kind::tune,
                     fxText("Style, team logos, colors, title, size", "สไตล์ · โลโก้ทีม · สี · หัวข้อ · ขนาด")),
        actionSquare(QStringLiteral("+1 ") + QString::fromStdString(fx.teamAName),
                     [this]() { _change({.teamAScore = _models.programFx().teamAScore + 1}); }, std::nullopt,
                     fxText("Score team A", "เพิ่มคะแนนทีมแรก")),
        actionSquare(QStringLiteral("+1 ") + QString::fromStdString(fx.teamBName),
                     [this]() { _change({.teamBScore = _models.programFx().teamBScore + 1}); }, std::nullopt,
                     fxText("Score team B", "เพิ่มคะแนนทีมหลัง")),
    };
}

std::vector<QWidget*> FxToolbar::_pipChips(const ProgramFx& fx)
{
    // Clicking the corner button steps the corner to the next one in the cycle. The size button
    // cycles S→M→L→S: a scale of 0.26 (S) goes to 0.34 (M), 0.34 goes to 0.42 (L), and 0.42 goes
    // back to 0.26.
    const OverlayCorner next = nextCorner(fx.pipCorner);
    QString size = QStringLiteral("M");
    double nextScale = 0.42;
    if (fx.pipScale <= kPipSmallUpTo) {
        size = QStringLiteral("S");
        nextScale = 0.34;
    } else if (fx.pipScale >= kPipLargeFrom) {
        size = QStringLiteral("L");
        nextScale = 0.26;
    }
    return {
        actionSquare(QStringLiteral("PiP ") + cornerCode(fx.pipCorner), [this, next]() { _change({.pipCorner = next}); },
                     GlyphIcon::Kind::desktop, fxText("Move PiP corner", "ย้ายมุมภาพแทรก")),
        actionSquare(size, [this, nextScale]() { _change({.pipScale = nextScale}); }, GlyphIcon::Kind::compress,
                     fxText("PiP size", "ขนาดภาพแทรก")),
    };
}

QWidget* FxToolbar::_logoCornerChip(const ProgramFx& fx)
{
    // Snapping to the next corner also sets the offsets to ±1 toward that corner's sides. For
    // example, top-left gets X −1 and Y −1, which resets any free drag position.
    const OverlayCorner next = nextCorner(fx.logoCorner);
    const bool isLeft = next == OverlayCorner::topLeft || next == OverlayCorner::bottomLeft;
    const bool isTop = next == OverlayCorner::topLeft || next == OverlayCorner::topRight;
    // The button's label shows the current corner, not the one it moves to.
    return actionSquare(cornerCode(fx.logoCorner),
                        [this, next, isLeft, isTop]() {
                            _change({.logoCorner = next, .logoOffsetX = isLeft ? -1.0 : 1.0,
                                     .logoOffsetY = isTop ? -1.0 : 1.0});
                        },
                        GlyphIcon::Kind::openInFull,
                        fxText("Snap to a corner (drag the logo on the monitor to move freely)",
                             "สแน็ปเข้ามุม (ลากโลโก้บนจอเพื่อย้ายอิสระ)"));
}

QWidget* FxToolbar::_logoImageChip(const ProgramFx& fx)
{
    const bool isCustom = !fx.logoCustomPath.empty();
    // "Use app logo" clears the custom path. That item is enabled only while a custom path is set.
    std::vector<FxMenuItem> items = {
        {fxText("Choose image…", "เลือกรูปจากเครื่อง…"), [this]() { launch(_pickLogoImage()); }},
        {fxText("Use app logo", "ใช้โลโก้แอป"), [this]() { _change({.logoCustomPath = std::string()}); }, isCustom},
    };
    return new FxChip(GlyphIcon::Kind::brokenImage, accentWhen(true),
                      isCustom ? fxText("Custom", "รูปเอง") : fxText("App logo", "โลโก้แอป"), fxText("Logo image", "รูปโลโก้"),
                      std::move(items), false);
}

std::vector<QWidget*> FxToolbar::_logoSizeChips(const ProgramFx& fx)
{
    const double scale = fx.logoScale;
    // Each step reads the scale at the time of the tap, so quick taps build on each other. The
    // result is clamped: 0.59 + 0.03 becomes 0.6, not 0.62.
    const auto bump = [this](double step) {
        _change({.logoScale = std::clamp(_models.programFx().logoScale + step, kLogoMinimum, kLogoMaximum)});
    };
    return {
        actionSquare(fxText("Smaller", "เล็กลง"), scale > 0.051 ? std::function<void()>([bump]() { bump(-kLogoStep); }) : nullptr,
                     GlyphIcon::Kind::compress, fxText("Shrink the logo", "ย่อโลโก้")),
        actionSquare(fxText("Bigger", "ใหญ่ขึ้น"), scale < 0.599 ? std::function<void()>([bump]() { bump(kLogoStep); }) : nullptr,
                     GlyphIcon::Kind::plus, fxText("Enlarge the logo", "ขยายโลโก้")),
    };
}

}  // namespace vlm::app
