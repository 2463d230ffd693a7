/*
 * Runs a full studio session in a child process and checks what reaches the preferences file, the
 * Effects sheet and the recordings on a local RTMP server. The parent test starts the disabled
 * child session through runChildTest with a temporary home and English as the language. It then
 * requires exit code 0 and a passed line, and echoes the frame-gap lines. The child drives an
 * FxStudio: first off-air launcher checks, then three live sessions under the stream keys "look",
 * "capture" and "social". Each recording is probed only after endLive, for its size and for how
 * chosen pixels change over time. The steps run in order, and each one builds on the look the step
 * before it left.
 */
#include "integration/broadcast/picture_probe.h"
#include "integration/program/fx_studio.h"
#include "support/child_test_run.h"
#include "views/screens/live/fx/editors/countdown_dialog.h"
#include "views/screens/live/fx/editors/fx_text_dialog.h"
#include "views/screens/live/fx/editors/lower_third_dialog.h"
#include "views/screens/live/fx/editors/scoreboard_dialog.h"
#include "views/screens/live/fx/editors/tiktok_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace vlm::test {
namespace {

using app::ProgramFxChanges;

bool isMagenta(const Rgb& pixel)
{
    // The thresholds allow for encoding loss. (255, 0, 255) passes, but (200, 100, 200) fails
    // because the middle channel must stay below 90.
    return pixel[0] > 180 && pixel[1] < 90 && pixel[2] > 180;
}

// Where the picture shows a magenta pixel, if anywhere.
std::optional<QPoint> magentaIn(const RgbPicture& picture)
{
    // Scans a grid of every fourth pixel from (2, 2). A hit also needs the diagonal neighbour to
    // be magenta, so one stray pixel does not count. In a 1280x720 picture x runs 2, 6, …, 1278,
    // and its neighbour 1279 is the last column.
    for (int y = 2; y < picture.height; y += 4) {
        for (int x = 2; x < picture.width; x += 4) {
            if (isMagenta(picture.at(x, y)) && isMagenta(picture.at(x + 1, y + 1)))
                return QPoint(x, y);
        }
    }
    // Reached only when no sampled pair matches, so the caller's assertion reports a missing logo.
    return std::nullopt;
}

// Runs of pictures for which isWanted holds or not, in order: {true, false} when it held first
// and then stopped for good.
std::vector<bool> runsOf(const std::vector<Rgb>& pixels, const std::function<bool(const Rgb&)>& isWanted)
{
    // Collapses consecutive equal answers into one entry. For example, answers of wanted, wanted,
    // not, not give {true, false}, and not, wanted, wanted, not gives {false, true, false}.
    std::vector<bool> runs;
    for (const Rgb& pixel : pixels) {
        // A new entry is pushed only when the answer differs from the last run, so the length
        // counts the changes plus one.
        if (runs.empty() || runs.back() != isWanted(pixel))
            runs.push_back(isWanted(pixel));
    }
    return runs;
}

// The recording may still be empty right after endLive. The wait is up to 5 s, and its result is
// ignored: the probe runs anyway.
QSize recordedSize(const RtmpServer& server, const char* key)
{
    const QString recording = server.recordingPath(QString::fromLatin1(key));
    // The probe reads only the first video stream, "v:0".
    waitUntil([&]() { return QFileInfo(recording).size() > 0; }, 5000);
    const std::optional<StreamInfo> video = probeStream(recording, QStringLiteral("v:0"));
    // When probing fails, the result is an invalid QSize, which never equals an expected size, so
    // the check fails instead of crashing.
    return video ? QSize(video->width, video->height) : QSize();
}

// Sets the X server's root window to red on its left half and blue on its right half.
bool paintRootWindow(int width, int height)
{
    // The temporary directory and the PNG are removed when this function returns. By then
    // `display` has normally finished with them.
    QTemporaryDir directory;
    const QString pattern = directory.filePath(QStringLiteral("pattern.png"));
    // Example for 1920 wide: columns 0–959 stay red and columns 960–1919 turn blue.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    // The format comes from the ".png" suffix. If saving fails, the root window is left as it was.
    if (!picture.save(pattern))
        return false;
    // ImageMagick's `display -window root` sets the root window's background from the file.
    QProcess show;
    show.start(QStringLiteral("display"), {QStringLiteral("-window"), QStringLiteral("root"), pattern});
    // It sets the background and ends; its exit code says nothing about that.
    return show.waitForFinished(30000);
}


// The launchers off air: each action's fields in the preferences file half a second later, and
// the file untouched by a Cancel.
void checkLaunchersSaveTheirFields(FxStudio& rig)
{
    // Each factory returns a Step. An ASSERT failing inside a Step ends only that lambda, not the
    // loop below, but gtest still records the failure.
    const auto typing = [](const char* text, const char* button) {
        return [text, button](FxStudio& r) {
            auto* dialog = r.dialog<app::FxTextDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->field()->setText(QString::fromUtf8(text));
            ASSERT_TRUE(r.press(button));
        };
    };
    // A null `typed` leaves the dialog's field as it opened. The "started at once" case expects
    // that to give an end about 300 s after the answer.
    const auto minutes = [](const char* typed, const char* button) {
        return [typed, button](FxStudio& r) {
            auto* dialog = r.dialog<app::CountdownDialog>();
            ASSERT_NE(dialog, nullptr);
            if (typed)
                dialog->field()->setText(QString::fromLatin1(typed));
            ASSERT_TRUE(r.press(button));
        };
    };
    // Used for dialogs whose fields are not touched before the button.
    const auto pressing = [](const char* button) {
        return [button](FxStudio& r) { ASSERT_TRUE(r.press(button)); };
    };
    // Used when opening the launcher is itself the whole action, as with the standby row that
    // turns standby off.
    const auto nothing = [](FxStudio&) {};
    const std::int64_t countdownEnd = -1;
    // The cases run in order and each compares against the file the previous case left. For
    // example, "standby's row again" turns off the standby that the case before it turned on.
    const struct {
        const char* name;
        Step open;
        Step answer;
        // Nothing: the file stays as it was.
        std::optional<ProgramFxChanges> changes;
    } cases[] = {
        {"ticker with spaces around", fromSwitch("News ticker", FxTab::branding), typing("  hello ", "fxTextApply"),
         ProgramFxChanges{.tickerEnabled = true, .tickerText = "hello"}},
        {"ticker of blanks", fromRow("News ticker", FxTab::branding), typing("   ", "fxTextApply"),
         ProgramFxChanges{.tickerEnabled = false, .tickerText = std::string()}},
        {"ticker cancelled", fromSwitch("News ticker", FxTab::branding), typing("IGNORED", "fxTextCancel"),
         std::nullopt},
        {"custom slate", fromChip("Slate card", "Custom…"), typing(" BACK SOON ", "fxTextApply"),
         ProgramFxChanges{.slate = app::ProgramSlate::custom, .slateText = "BACK SOON"}},
        {"custom slate of blanks", fromChip("Slate card", "Custom…"), typing("   ", "fxTextApply"),
         ProgramFxChanges{.slate = app::ProgramSlate::none, .slateText = std::string()}},
        {"custom slate cancelled", fromChip("Slate card", "Custom…"), typing("IGNORED", "fxTextCancel"),
         std::nullopt},
        {"countdown started at once", fromChip("Clock & countdown", "Countdown…"), minutes(nullptr, "countdownStart"),
         ProgramFxChanges{.clockMode = app::ProgramClockMode::countdown, .countdownEndMs = countdownEnd}},
        {"countdown cancelled", fromChip("Clock & countdown", "Countdown…"), minutes("9", "countdownCancel"),
         std::nullopt},
        {"countdown cleared", fromChip("Clock & countdown", "Countdown…"), minutes(nullptr, "countdownClear"),
         ProgramFxChanges{.clockMode = app::ProgramClockMode::none, .countdownEndMs = 0}},
        {"standby without a countdown", fromSwitch("Standby screen", FxTab::graphics), minutes("0", "countdownStart"),
         ProgramFxChanges{.standbyEnabled = true, .standbyCountdownEndMs = 0}},
        {"standby's row again", fromRow("Standby screen", FxTab::graphics), nothing,
         ProgramFxChanges{.standbyEnabled = false}},
        {"new lower third cancelled", addLowerThird, pressing("lowerThirdCancel"), std::nullopt},
        {"new lower third left empty", addLowerThird, pressing("lowerThirdOk"), std::nullopt},
    };
    // Every case needs a parsed look in the file beforehand. The session test makes sure one is
    // there before calling this.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw bytes are for the cancelled cases, which must leave the file byte for byte. The
        // parsed look is the base for the expected changes.
        const QByteArray bytesBefore = FxStudio::preferences();
        const std::optional<ProgramFx> before = FxStudio::savedFx();
        ASSERT_TRUE(before);
        c.open(rig);
        // Taken before the button is pressed, so the countdown end is measured from this moment.
        const std::int64_t answeredAt = QDateTime::currentMSecsSinceEpoch();
        c.answer(rig);
        // The file is read only after this pause, so a save that lands later than 500 ms fails the
        // case.
        pumpEvents(500);
        if (!c.changes) {
            EXPECT_EQ(FxStudio::preferences(), bytesBefore);
            continue;
        }
        const std::optional<ProgramFx> saved = FxStudio::savedFx();
        ASSERT_TRUE(saved);
        ProgramFxChanges expected = *c.changes;
        if (expected.countdownEndMs == countdownEnd) {
            // A 2 s tolerance. With answeredAt = 1,000,000, a saved end from 1,298,000 to
            // 1,302,000 passes.
            EXPECT_NEAR(static_cast<double>(saved->countdownEndMs), static_cast<double>(answeredAt + 300'000), 2'000);
            // Copies the saved end into the expectation so the JSON comparison below does not fail
            // on it.
            expected.countdownEndMs = saved->countdownEndMs;
        }
        // Comparing whole JSON dumps also catches fields that changed but should not have.
        EXPECT_EQ(saved->toJson().dump(), before->copyWith(expected).toJson().dump());
    }

    // Quick fill "Now playing" adds a shown lower third that follows the music.
    addLowerThird(rig);
    auto* lowerThird = rig.dialog<app::LowerThirdDialog>();
    ASSERT_NE(lowerThird, nullptr);
    // The first quick fill, which the checks below expect to be "Now playing" with an empty
    // subtitle.
    lowerThird->quickFill(0);
    ASSERT_TRUE(rig.press("lowerThirdOk"));
    pumpEvents(500);
    const std::optional<ProgramFx> saved = FxStudio::savedFx();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->lowerThirds.size(), 1u);
    EXPECT_EQ(saved->lowerThirds.front().title, "Now playing");
    EXPECT_EQ(saved->lowerThirds.front().subtitle, "");
    EXPECT_EQ(saved->lowerThirds.front().autoText, app::LowerThirdAuto::nowPlaying);
    EXPECT_TRUE(saved->lowerThirds.front().shown);
    // Removes the lower third again so later steps start from a look without it.
    rig.camera->setProgramFx(rig.fx().copyWith({.lowerThirds = std::vector<app::ProgramLowerThird>{}}));
}

// Opens each dialog of the sheet while live and closes it again, printing the frames' gaps.
void openAndCloseEveryDialog(FxStudio& rig)
{
    const struct {
        const char* name;
        Step open;
        const char* close;
    } dialogs[] = {
        {"the ticker dialog", fromSwitch("News ticker", FxTab::branding), "fxTextCancel"},
        {"the lower third dialog", addLowerThird, "lowerThirdCancel"},
        {"the countdown dialog", fromChip("Clock & countdown", "Countdown…"), "countdownCancel"},
        {"the scoreboard dialog", fromSwitch("Scoreboard", FxTab::graphics), "scoreboardCancel"},
        {"the social dialog", fromRow("TikTok layout", FxTab::output), "tiktokCancel"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        // Measuring starts before the dialog opens, so the gap covers opening, showing and closing
        // it.
        FrameGaps gaps(*rig.shell);
        d.open(rig);
        // The close button's visibility is how the test knows the dialog is on screen.
        ASSERT_TRUE(waitUntil([&]() {
            auto* button = rig.studio.window.findChild<QPushButton*>(QString::fromLatin1(d.close));
            return button && button->isVisible();
        }));
        // Lets the dialog stay shown for a while so frames are produced under it.
        pumpEvents(300);
        ASSERT_TRUE(rig.press(d.close));
        pumpEvents(300);
        // print stops the watcher thread before reading its totals.
        gaps.print((QByteArray("opening and closing ") + d.name).constData());
    }
}

// The studio in the Main role under Xvfb, fresh config, going live to nginx on this machine's
// loopback three times: the look with its counts, the device screen in 1:1, the social format.
TEST(FxSheetStudioChild, DISABLED_Session)
{
    // The session fails at once if the local RTMP server could not start.
    RtmpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(rig.start(server, &failure)) << failure.toStdString();
    // Waiting until the saved look has video out on makes sure the preferences file holds a parsed
    // look before the launcher checks assert on it.
    rig.camera->setProgramFx(rig.fx().copyWith({.videoOutEnabled = true}));
    ASSERT_TRUE(waitUntil([&]() { return FxStudio::savedFx() && FxStudio::savedFx()->videoOutEnabled; }, 5000));

    ASSERT_NE(rig.openSheet(), nullptr);
    // With a fresh config and off air, the sheet opens on Branding.
    EXPECT_EQ(rig.toolbar->tab(), FxTab::branding);
    ASSERT_TRUE(waitUntil([&]() { return app::testing::sheetTab(rig.toolbar, QStringLiteral("On")) != nullptr; }));
    // An empty header count means nothing is on yet.
    EXPECT_EQ(app::testing::sheetCount(rig.toolbar), QString());
    checkLaunchersSaveTheirFields(rig);

    // Three pictures, the third shown.
    ProgramFx three = rig.fx();
    // Only the third overlay is shown. The paths do not exist, because only the counts and row
    // titles are checked.
    for (int index = 0; index < 3; ++index) {
        app::ProgramImageOverlay overlay;
        overlay.id = "picture-" + std::to_string(index);
        overlay.path = "/nowhere/" + std::to_string(index) + ".png";
        overlay.shown = index == 2;
        three.imageOverlays.push_back(overlay);
    }
    rig.camera->setProgramFx(three);
    rig.showTab(FxTab::branding);
    EXPECT_TRUE(waitUntil([&]() {
        const app::FxRow* pictures = app::testing::sheetRow(rig.toolbar, QStringLiteral("Image overlay"));
        // Three presets with one shown give this subtitle, and the On tab lists only the shown
        // one, as "Image 3".
        return pictures && pictures->subtitle() == QStringLiteral("3 preset(s) · 1 on air");
    }));
    rig.showTab(FxTab::on);
    EXPECT_TRUE(rig.showsRows(QStringList{QStringLiteral("Image 3")})) << rig.rowTitles();
    // Clearing the overlays keeps them out of the later "2 on" count.
    rig.camera->setProgramFx(rig.fx().copyWith({.imageOverlays = std::vector<app::ProgramImageOverlay>{}}));

    // A magenta logo picked from a folder with a space, and the vignette.
    QTemporaryDir pictures;
    // A folder name with a space checks that the picked path survives as it is.
    ASSERT_TRUE(QDir().mkpath(pictures.filePath(QStringLiteral("my pictures"))));
    const QString picked = pictures.filePath(QStringLiteral("my pictures/crest.png"));
    QImage crest(200, 200, QImage::Format_ARGB32);
    // Pure (255, 0, 255) is what isMagenta later looks for in the recording.
    crest.fill(QColor(255, 0, 255));
    ASSERT_TRUE(crest.save(picked));
    rig.showTab(FxTab::branding);
    rig.trailing<app::ToggleSwitch>(QStringLiteral("Logo"))->click();
    app::testing::settleSheet(rig.toolbar);
    ASSERT_TRUE(rig.choose(rig.chip(QStringLiteral("Logo image")), QStringLiteral("Choose image…")));
    ASSERT_TRUE(app::testing::pickInFileDialog(picked));
    // Picking a file stores a copy, not the picked path.
    ASSERT_TRUE(waitUntil([&]() { return !rig.fx().logoCustomPath.empty(); }, 5000));
    const QString copy = QString::fromStdString(rig.fx().logoCustomPath);
    EXPECT_EQ(QFileInfo(copy).dir().dirName(), QStringLiteral("fx_images"));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("_crest.png"))) << copy.toStdString();
    EXPECT_TRUE(QFile::exists(copy));
    rig.shoot("branding_logo");
    rig.showTab(FxTab::look);
    rig.trailing<app::ToggleSwitch>(QStringLiteral("Vignette"))->click();
    app::testing::settleSheet(rig.toolbar);
    // The header and the tabs are built anew once the change is published.
    EXPECT_TRUE(waitUntil([&]() { return app::testing::sheetCount(rig.toolbar) == QStringLiteral("2 on"); }))
        << app::testing::sheetCount(rig.toolbar).toStdString();
    const auto showsDot = [&](const char* label) {
        const app::FxTabPill* tab = app::testing::sheetTab(rig.toolbar, QString::fromLatin1(label));
        return tab && tab->showsDot();
    };
    // The dots mark the tabs that hold an item that is on.
    for (const char* label : {"Look", "Branding"})
        EXPECT_TRUE(showsDot(label)) << label;
    for (const char* label : {"Graphics", "Output"})
        EXPECT_FALSE(showsDot(label)) << label;
    rig.shoot("look");
    rig.showTab(FxTab::on);
    EXPECT_TRUE(rig.showsRows(QStringList{QStringLiteral("Logo"), QStringLiteral("Vignette")})) << rig.rowTitles();
    rig.shoot("on");
    rig.closeSheet();

    // Live in 16:9: opened live, the sheet starts on On; the social format cannot change there.
    ASSERT_TRUE(rig.goLive(QStringLiteral("look")));
    // FrameGaps needs the production tap. Without it, print shows -1 missed deadlines.
    ASSERT_TRUE(waitUntil([&]() { return rig.shell->productionTap() != nullptr; }, 5000));
    // Lets the stream settle before the gaps are measured.
    pumpEvents(2000);
    {
        FrameGaps gaps(*rig.shell);
        rig.openSheet();
        pumpEvents(300);
        rig.closeSheet();
        pumpEvents(300);
        gaps.print("opening and closing the sheet");
    }
    rig.openSheet();
    // Opened while live, the sheet starts on On, unlike off air.
    EXPECT_EQ(rig.toolbar->tab(), FxTab::on);
    rig.shoot("on_live");
    openAndCloseEveryDialog(rig);
    // The logo off on the On tab, with a stretch of frames after it.
    rig.showTab(FxTab::on);
    // The logo was on since before going live. Turning it off here gives the later pixel check its
    // single switch from magenta to not magenta.
    rig.trailing<app::ToggleSwitch>(QStringLiteral("Logo"))->click();
    app::testing::settleSheet(rig.toolbar);
    EXPECT_FALSE(rig.fx().logoEnabled);
    EXPECT_TRUE(rig.fx().vignetteEnabled);
    EXPECT_TRUE(rig.showsRows(QStringList{QStringLiteral("Vignette")})) << rig.rowTitles();
    // 2.5 s without the logo makes sure the recording holds a run after the switch.
    pumpEvents(2500);
    rig.showTab(FxTab::output);
    rig.shoot("output_live");
    ASSERT_TRUE(app::testing::tapSheetRow(rig.toolbar, QStringLiteral("TikTok layout")));
    auto* social = rig.dialog<app::TikTokDialog>();
    ASSERT_NE(social, nullptr);
    auto* format = social->findChild<app::ToggleSwitch*>(QStringLiteral("tiktokApplyFormat"));
    // While live, the format switch is disabled and unchecked, so OK turns the layout on and keeps
    // 16:9.
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(format->isChecked());
    rig.shoot("tiktok_live");
    ASSERT_TRUE(rig.press("tiktokOk"));
    EXPECT_TRUE(rig.fx().tiktokEnabled);
    EXPECT_EQ(rig.fx().aspect, app::ProgramAspect::landscape16x9);
    // Turns the social layout off again so the next session starts without it.
    rig.camera->setProgramFx(rig.fx().copyWith({.tiktokEnabled = false}));
    rig.closeSheet();
    ASSERT_TRUE(rig.endLive());
    EXPECT_EQ(recordedSize(server, "look"), QSize(1280, 720));
    const QString look = server.recordingPath(QStringLiteral("look"));
    // At 1 s the logo should already be in the picture, because it was on before going live.
    const std::optional<RgbPicture> early = pictureAt(look, 1.0, 1280, 720);
    ASSERT_TRUE(early);
    const std::optional<QPoint> logo = magentaIn(*early);
    ASSERT_TRUE(logo) << "no logo in the picture at 1 s";
    const std::optional<std::vector<Rgb>> atLogo = pixelPerPicture(look, logo->x(), logo->y());
    ASSERT_TRUE(atLogo);
    EXPECT_EQ(runsOf(*atLogo, isMagenta), (std::vector<bool>{true, false}));

    // The copy stays when the logo goes back to the app's.
    rig.openSheet();
    rig.showTab(FxTab::branding);
    // The logo was off, so this click turns it on again and shows its image chip.
    rig.trailing<app::ToggleSwitch>(QStringLiteral("Logo"))->click();
    app::testing::settleSheet(rig.toolbar);
    ASSERT_TRUE(rig.choose(rig.chip(QStringLiteral("Logo image")), QStringLiteral("Use app logo")));
    EXPECT_EQ(rig.fx().logoCustomPath, "");
    EXPECT_TRUE(QFile::exists(copy));
    // Turning both off keeps the capture session's picture free of them.
    rig.camera->setProgramFx(rig.fx().copyWith({.logoEnabled = false, .vignetteEnabled = false}));

    // Live in 1:1: the device screen, then production, then the app screen.
    ASSERT_TRUE(paintRootWindow(1920, 1080));
    rig.showTab(FxTab::output);
    ASSERT_TRUE(rig.choose(rig.trailing<app::FxChip>(QStringLiteral("Output shape")), QStringLiteral("Square 1:1")));
    EXPECT_EQ(rig.fx().aspect, app::ProgramAspect::square1x1);
    rig.closeSheet();
    ASSERT_TRUE(rig.goLive(QStringLiteral("capture")));
    pumpEvents(1500);
    rig.openSheet();
    rig.showTab(FxTab::output);
    const auto target = [&]() { return rig.trailing<app::FxChip>(QStringLiteral("What to stream")); };
    // The order matters: only the device screen shows the root, so each pixel's runs come out as
    // not, then red or blue, then not.
    for (const char* choice : {"Device screen", "Production", "App screen"}) {
        SCOPED_TRACE(choice);
        ASSERT_TRUE(rig.choose(target(), QString::fromLatin1(choice)));
        pumpEvents(2500);
    }
    rig.closeSheet();
    ASSERT_TRUE(rig.endLive());
    EXPECT_EQ(recordedSize(server, "capture"), QSize(720, 720));
    // 1920x1080 in 720x720 is 720x405 from y = 157; the studio's window covers the screen's top
    // left 1290x730, so below it the root shows red and right of it blue.
    const QString capture = server.recordingPath(QStringLiteral("capture"));
    // y 520 maps to screen row (520 − 157) × 1920 / 720 ≈ 968, below the window's 730. x 100 maps
    // to column ≈ 267, in the red half.
    const std::optional<std::vector<Rgb>> belowWindow = pixelPerPicture(capture, 100, 520);
    // x 660 maps to column 1760, right of the window's 1290 and in the blue half. y 250 maps to
    // row ≈ 248.
    const std::optional<std::vector<Rgb>> rightOfWindow = pixelPerPicture(capture, 660, 250);
    ASSERT_TRUE(belowWindow && rightOfWindow);
    const auto isRed = [](const Rgb& pixel) { return isNear(pixel, {255, 0, 0}, 40); };
    const auto isBlue = [](const Rgb& pixel) { return isNear(pixel, {0, 0, 255}, 40); };
    EXPECT_EQ(runsOf(*belowWindow, isRed), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(runsOf(*rightOfWindow, isBlue), (std::vector<bool>{false, true, false}));

    // Off air, the social dialog's OK turns the output portrait and the layout single.
    rig.camera->setProgramFx(rig.fx().copyWith({.aspect = app::ProgramAspect::landscape16x9,
                                                .captureTarget = app::ProgramCaptureTarget::production}));
    rig.camera->setProgramLayoutMode(app::CameraPresetLayoutMode::sideBySide);
    rig.openSheet();
    rig.showTab(FxTab::output);
    ASSERT_TRUE(app::testing::tapSheetRow(rig.toolbar, QStringLiteral("TikTok layout")));
    social = rig.dialog<app::TikTokDialog>();
    ASSERT_NE(social, nullptr);
    format = social->findChild<app::ToggleSwitch*>(QStringLiteral("tiktokApplyFormat"));
    // Off air, the format switch is offered and starts checked.
    EXPECT_TRUE(format->isEnabled());
    EXPECT_TRUE(format->isChecked());
    ASSERT_TRUE(rig.press("tiktokOk"));
    EXPECT_EQ(rig.fx().aspect, app::ProgramAspect::portrait9x16);
    EXPECT_EQ(rig.camera->state().programLayoutMode, app::CameraPresetLayoutMode::single);
    // Gives the save time to reach the preferences file before it is read.
    pumpEvents(500);
    ASSERT_TRUE(FxStudio::savedFx());
    EXPECT_EQ(FxStudio::savedFx()->aspect, app::ProgramAspect::portrait9x16);
    EXPECT_TRUE(FxStudio::savedFx()->tiktokEnabled);
    rig.closeSheet();
    ASSERT_TRUE(rig.goLive(QStringLiteral("social")));
    pumpEvents(2000);
    ASSERT_TRUE(rig.endLive());
    // A portrait 9:16 output records at 720x1280.
    EXPECT_EQ(recordedSize(server, "social"), QSize(720, 1280));
}

// The session runs in its own process with a fresh home, so its config and X state do not touch
// this process.
TEST(FxSheetStudio, LaunchersSaveAndLiveLooksCaptureAndFormatsReachTheRecording)
{
    QTemporaryDir home;
    QString output;
    // Exit code 0 alone would also come from a filter that matched no test, so the passed line is
    // checked as well.
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("FxSheetStudioChild.DISABLED_Session"),
                            .home = home.path(),
                            .language = QStringLiteral("en")},
                           &output),
              0)
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // The measured gaps, for the log.
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // These lines are the ones FrameGaps::print writes in the child.
        if (line.startsWith(QStringLiteral("FX frames")))
            std::printf("%s\n", qPrintable(line));
    }
}

}  // namespace
}  // namespace vlm::test
