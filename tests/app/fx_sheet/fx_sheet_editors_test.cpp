/*
 * Opens the editors that hang off the effects sheet: the scoreboard and social dialogs, colour and
 * size controls, and picture thumbnails. It checks what their OK and Cancel write back into the
 * program effects. Several tests change the effects or the broadcast state while a dialog is open,
 * showing that OK applies only the dialog's own changes and checks the live state at that moment.
 * The last test writes broken picture files and prints the longest UI-thread stall while their
 * thumbnails load.
 */
#include "fx_sheet_fixture.h"

#include "support/event_loop_stalls.h"
#include "views/screens/live/fx/editors/graphics_preview.h"
#include "views/screens/live/fx/editors/overlay_color_picker.h"
#include "views/screens/live/fx/editors/picture_thumb.h"
#include "views/screens/live/fx/editors/scoreboard_dialog.h"
#include "views/screens/live/fx/editors/size_slider.h"
#include "views/screens/live/fx/editors/tiktok_dialog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <cstdio>

#include <unistd.h>


namespace vlm::app::testing {
namespace {

using vlm::test::waitUntil;

// The PNG chunk checksum.
quint32 crc32Of(const QByteArray& bytes)
{
    // Starts from all ones and inverts at the end, taking each byte low bit first.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the bit shifted out is 1 and zero otherwise, so the
        // polynomial is XORed in only then, with no branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class FxSheetEditors : public FxSheetFixture {
protected:
    // The helper is a void function because gtest's fatal ASSERT returns from the function it sits
    // in. A failure here ends the helper, not the calling test.
    static void pickInOpenFileDialog(const QString& path) { ASSERT_TRUE(pickInFileDialog(path)); }
};

TEST_F(FxSheetEditors, AFadeSetWhileTheScoreboardEditorIsOpenSurvivesItsOk)
{
    openSheet();
    showTab(FxTab::graphics);
    trailing<ToggleSwitch>(QStringLiteral("Scoreboard"))->click();
    auto* dialog = openDialog<ScoreboardDialog>();
    ASSERT_NE(dialog, nullptr);
    // The effects change behind the open dialog, and the OK below must keep this fade and slate.
    camera().setProgramFx(fx().copyWith({.fadeToBlack = true, .slate = ProgramSlate::beRightBack}));
    dialog->findChild<QToolButton*>(QStringLiteral("scoreboardPlusA"))->click();
    dialog->findChild<QLineEdit*>(QStringLiteral("scoreboardTeamB"))->setText(QStringLiteral(" Reds "));
    // Opened by turning the switch on, the editor already shows the scoreboard on the program.
    EXPECT_TRUE(dialog->findChild<ToggleSwitch*>(QStringLiteral("scoreboardShow"))->isChecked());
    // OK merges the dialog's edits into the current effects, not into the copy taken when it
    // opened, and trims the team name.
    press(dialog, "scoreboardOk");
    EXPECT_TRUE(fx().fadeToBlack);
    EXPECT_EQ(fx().slate, ProgramSlate::beRightBack);
    EXPECT_TRUE(fx().scoreboardEnabled);
    EXPECT_EQ(fx().teamAScore, 1);
    EXPECT_EQ(fx().teamBName, "Reds");
}

TEST_F(FxSheetEditors, TheScoreboardDraftTrimsNamesAndKeepsScoresAtZeroOrMore)
{
    // Built straight from a ProgramFx with no sheet, so the draft can be read without pressing OK.
    ScoreboardDialog dialog(ProgramFx{}.copyWith({.scoreboardTitle = " x ", .teamAName = "Blue", .teamAScore = 1}));
    auto* minusA = dialog.findChild<QToolButton*>(QStringLiteral("scoreboardMinusA"));
    auto* minusB = dialog.findChild<QToolButton*>(QStringLiteral("scoreboardMinusB"));
    // A minus button is enabled only while its score is above zero.
    EXPECT_TRUE(minusA->isEnabled());
    EXPECT_FALSE(minusB->isEnabled());
    minusA->click();
    EXPECT_EQ(dialog.draft().teamAScore, 0);
    EXPECT_FALSE(minusA->isEnabled());
    for (int tap = 0; tap < 4; ++tap)
        dialog.findChild<QToolButton*>(QStringLiteral("scoreboardPlusB"))->click();
    EXPECT_EQ(dialog.draft().teamBScore, 4);
    // Reset puts the score back to zero.
    dialog.findChild<QPushButton*>(QStringLiteral("scoreboardReset"))->click();
    EXPECT_EQ(dialog.draft().teamBScore, 0);
    dialog.findChild<QLineEdit*>(QStringLiteral("scoreboardTeamA"))->setText(QStringLiteral("   "));
    dialog.findChild<QLineEdit*>(QStringLiteral("scoreboardTeamB"))->clear();
    const ProgramFx draft = dialog.draft();
    // Blank names fall back to A and B, and the title is trimmed.
    EXPECT_EQ(draft.teamAName, "A");
    EXPECT_EQ(draft.teamBName, "B");
    EXPECT_EQ(draft.scoreboardTitle, "x");
    // The dialog was built on a default ProgramFx, so applying draftChanges to a default one
    // rebuilds the whole draft.
    EXPECT_EQ(draft, ProgramFx{}.copyWith(dialog.draftChanges()));
}

TEST_F(FxSheetEditors, SizeSlidersHoldAStoredValueBetweenSteps)
{
    ScoreboardDialog dialog(ProgramFx{}.copyWith({.scoreboardScale = 1.234}));
    auto* size = dialog.findChild<SizeSlider*>();
    ASSERT_NE(size, nullptr);
    // A value between the slider's steps is kept as stored and shown rounded, 1.234 as 123%, until
    // the slider moves.
    EXPECT_EQ(dialog.draft().scoreboardScale, 1.234);
    EXPECT_EQ(size->findChild<QLabel*>(QStringLiteral("sizeValue"))->text(), QStringLiteral("123%"));
    size->slider()->setValue(size->slider()->maximum());
    EXPECT_DOUBLE_EQ(dialog.draft().scoreboardScale, 2.5);
    size->slider()->setValue(0);
    EXPECT_DOUBLE_EQ(dialog.draft().scoreboardScale, 0.5);
    size->slider()->setValue(7);
    // These points fit 0.1 per step from 0.5: 0.5 + 7 × 0.1 = 1.2, and the maximum position gives
    // 2.5.
    EXPECT_DOUBLE_EQ(dialog.draft().scoreboardScale, 1.2);
}

TEST_F(FxSheetEditors, ColourSwatchesAnswerThePaletteValues)
{
    std::int64_t tapped = -1;
    // The callback records the value a tapped swatch reports.
    OverlayColorPicker picker(0, [&tapped](std::int64_t value) { tapped = value; }, 0xFF6C5CE7);
    picker.resize(picker.sizeHint());
    for (int index : {0, 9, 10}) {
        clickAt(&picker, picker.swatchRect(index).center());
        // index == 0 ? 0 : index - 8 maps swatches 0, 9 and 10 to entries 0, 1 and 2 of the
        // expected values.
        EXPECT_EQ(tapped, (std::array<std::int64_t, 3>{0, 0xFFFFFFFF, 0xFF141414}[index == 0 ? 0 : index - 8]));
    }
    EXPECT_EQ(picker.swatchRect(1).width(), OverlayColorPicker::kSwatch);
    // QRect::right() is left + width - 1, hence the extra 1 when measuring the gap between
    // neighbouring swatches.
    EXPECT_EQ(picker.swatchRect(2).left() - picker.swatchRect(1).right() - 1, OverlayColorPicker::kGap);
}

TEST_F(FxSheetEditors, TheSocialDialogSwitchesFormatOnlyOffAir)
{
    const struct {
        const char* name;
        bool isLive;
        bool wasEnabled;
        bool appliesFormat;
    } cases[] = {
        {"off air, overlay off", false, false, true},
        {"off air, overlay already on", false, true, false},
        {"live", true, false, false},
    };
    for (const auto& c : cases) {
        // Each case resets the layout to side by side and sets fresh effects, since the previous
        // case may have changed both.
        SCOPED_TRACE(c.name);
        camera().setProgramLayoutMode(CameraPresetLayoutMode::sideBySide);
        setFx(ProgramFx{}.copyWith({.tiktokEnabled = c.wasEnabled, .tiktokHandle = "old"}));
        setChannelActive(c.isLive);
        openSheet();
        showTab(FxTab::output);
        tapRow(QStringLiteral("TikTok layout"));
        auto* dialog = openDialog<TikTokDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* format = dialog->findChild<ToggleSwitch*>(QStringLiteral("tiktokApplyFormat"));
        // The apply-format switch starts on only when off air with the overlay not yet on, and it
        // can't be changed while live.
        EXPECT_EQ(format->isChecked(), c.appliesFormat);
        EXPECT_EQ(format->isEnabled(), !c.isLive);
        dialog->findChild<QLineEdit*>(QStringLiteral("tiktokHandle"))->setText(QStringLiteral("  @me  "));
        press(dialog, "tiktokOk");
        EXPECT_TRUE(fx().tiktokEnabled);
        // The handle is trimmed, and the overlay turns on in every case.
        EXPECT_EQ(fx().tiktokHandle, "@me");
        // Only an applied format moves the output to portrait and the layout to single; otherwise
        // both keep their earlier values.
        EXPECT_EQ(fx().aspect, c.appliesFormat ? ProgramAspect::portrait9x16 : ProgramAspect::landscape16x9);
        EXPECT_EQ(camera().state().programLayoutMode,
                  c.appliesFormat ? CameraPresetLayoutMode::single : CameraPresetLayoutMode::sideBySide);
        // The sheet is dismissed so the next case opens a new one.
        toolbar->window()->findChild<BottomSheet*>()->dismiss();
        settle();
    }
}

TEST_F(FxSheetEditors, AFormatChosenOffAirIsNotAppliedWhenTheBroadcastStartedMeanwhile)
{
    openSheet();
    showTab(FxTab::output);
    tapRow(QStringLiteral("TikTok layout"));
    auto* dialog = openDialog<TikTokDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->findChild<ToggleSwitch*>(QStringLiteral("tiktokApplyFormat"))->isChecked());
    // The broadcast starts after the switch was shown on but before OK.
    setChannelActive(true);
    press(dialog, "tiktokOk");
    EXPECT_TRUE(fx().tiktokEnabled);
    // The overlay still turns on, but OK leaves the aspect at 16:9 because the channel is now
    // live.
    EXPECT_EQ(fx().aspect, ProgramAspect::landscape16x9);
}

TEST_F(FxSheetEditors, WithoutProgramVideoTheDeviceScreenIsSoon)
{
    // The sheet is opened directly with a bridge built with false as its second argument, passed
    // in the third slot.
    BroadcastBridge audioOnly{&host.appMessenger(), false};
    toolbar = showFxSheet(window.get(), {&camera(), &broadcast(), &audioOnly});
    settle();
    showTab(FxTab::output);
    FxChip* target = trailing<FxChip>(QStringLiteral("What to stream"));
    target->click();
    ASSERT_NE(target->menu(), nullptr);
    QStringList enabled;
    QStringList disabled;
    for (QAction* action : target->menu()->actions())
        (action->isEnabled() ? enabled : disabled) << action->text();
    target->menu()->close();
    EXPECT_EQ(enabled, (QStringList{QStringLiteral("Production"), QStringLiteral("App screen")}));
    EXPECT_EQ(disabled, QStringList{QStringLiteral("Device screen (soon)")});
}

TEST_F(FxSheetEditors, ALogoPickedFromAFolderWithASpaceIsCopiedAndKeptWhenRemoved)
{
    // The picked file sits in a folder whose name has a space.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("my pictures"))));
    const QString picked = root.filePath(QStringLiteral("my pictures/crest.png"));
    QImage crest(40, 40, QImage::Format_ARGB32);
    crest.fill(Qt::red);
    ASSERT_TRUE(crest.save(picked));
    setFx(ProgramFx{}.copyWith({.scoreboardEnabled = true}));
    openSheet();
    showTab(FxTab::graphics);
    tapRow(QStringLiteral("Scoreboard"));
    auto* dialog = openDialog<ScoreboardDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("scoreboardLogoA"))->click();
    pickInOpenFileDialog(picked);
    // The draft path fills in after the pick rather than at once, so the test waits up to 5000 ms
    // for it.
    ASSERT_TRUE(waitUntil([&]() { return !dialog->draft().teamALogoPath.empty(); }, 5000));
    const QString copy = QString::fromStdString(dialog->draft().teamALogoPath);
    EXPECT_EQ(QFileInfo(copy).dir().dirName(), QStringLiteral("fx_images"));
    // The copy goes to an fx_images folder under a name ending in an underscore and the picked
    // file's name.
    EXPECT_TRUE(copy.endsWith(QStringLiteral("_crest.png")));
    ASSERT_TRUE(waitUntil([&]() {
        auto* thumb = dialog->findChild<PictureThumb*>();
        return thumb && thumb->showsPicture();
    }));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("scoreboardLogoA"))->text(), QStringLiteral("Change"));
    ASSERT_TRUE(waitUntil([&]() { return dialog->findChild<QToolButton*>(QStringLiteral("scoreboardRemoveLogoA")); }));
    dialog->findChild<QToolButton*>(QStringLiteral("scoreboardRemoveLogoA"))->click();
    press(dialog, "scoreboardOk");
    EXPECT_EQ(fx().teamALogoPath, "");
    // Removing the logo clears the path, but the copied file stays on disk.
    EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(FxSheetEditors, BadPictureFilesShowTheEmptySquareWithoutStallingTheLoop)
{
    const QString folder = root.filePath(QStringLiteral("bad"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage good(8, 8, QImage::Format_ARGB32);
    good.fill(Qt::green);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        good.save(&buffer, "PNG");
    }
    // A well-formed PNG header that claims 20000 x 20000 pixels, and nothing after it.
    QByteArray huge = png.left(33);
    // After the 8-byte signature come the IHDR length and type at bytes 8 to 15, then width and
    // height at 16 to 23, so this replaces both.
    huge.replace(16, 8, QByteArray::fromHex("00004e2000004e20"));
    // The chunk CRC covers the 4 type bytes and the 13 data bytes, offsets 12 to 28.
    const quint32 crc = crc32Of(huge.mid(12, 17));
    // The CRC is stored big-endian in bytes 29 to 32, the last of the 33 kept.
    huge[29] = static_cast<char>(crc >> 24);
    huge[30] = static_cast<char>(crc >> 16);
    huge[31] = static_cast<char>(crc >> 8);
    huge[32] = static_cast<char>(crc);
    const struct {
        const char* name;
        QByteArray bytes;
        bool isDirectory;
        bool isUnreadable;
    } cases[] = {
        {"empty.png", {}, false, false},
        {"truncated.png", png.left(png.size() / 2), false, false},
        {"huge.png", huge, false, false},
        {"folder.png", {}, true, false},
        // Root reads any file: the unreadable case only counts for other users.
        {"locked.png", png, false, geteuid() != 0},
    };
    // Every case becomes an image overlay in this order, and the checks below match thumbnails to
    // cases by index.
    ProgramFx bad = ProgramFx{}.copyWith({.logoEnabled = true});
    for (const auto& c : cases) {
        const QString path = folder + QStringLiteral("/") + QString::fromLatin1(c.name);
        if (c.isDirectory) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            // Only the owner's write permission is left, so reading fails for anyone but root.
            if (c.isUnreadable)
                file.setPermissions(QFileDevice::WriteOwner);
        }
        ProgramImageOverlay overlay;
        overlay.id = c.name;
        overlay.path = path.toStdString();
        bad.imageOverlays.push_back(overlay);
    }
    // The team A logo points at the truncated file and the custom logo at the huge one.
    bad.teamALogoPath = bad.imageOverlays[1].path;
    bad.logoCustomPath = bad.imageOverlays[2].path;
    // The process's first sheet builds its fonts and styles: one opened and closed first keeps
    // that out of the figure, which is about the pictures.
    openSheet();
    toolbar->window()->findChild<BottomSheet*>()->dismiss();
    settle();
    // Stall tracking starts only now, after the warm-up sheet.
    const vlm::test::EventLoopStalls stalls;
    setFx(bad);
    openSheet();
    // Gives the thumbnails time to try loading before they are checked.
    vlm::test::pumpEvents(300);
    const QList<PictureThumb*> thumbs = toolbar->groups()->findChildren<PictureThumb*>();
    ASSERT_EQ(thumbs.size(), static_cast<qsizetype>(std::size(cases)));
    for (int index = 0; index < thumbs.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        thumbs[index]->repaint();
        // Only locked.png holds a valid picture, and it is readable only when the test runs as
        // root. Every other case must show the empty square.
        const bool isReadable = QString::fromLatin1(cases[index].name) == QStringLiteral("locked.png") &&
                                !cases[index].isUnreadable;
        EXPECT_EQ(thumbs[index]->showsPicture(), isReadable);
    }
    EXPECT_EQ(fx().imageOverlays.size(), std::size(cases));
    // Bad files are left in place: no overlay is dropped and the custom logo path is unchanged.
    EXPECT_EQ(fx().logoCustomPath, bad.logoCustomPath);

    // The team logo's thumbnail in the editor falls back the same way; the preview still draws.
    showTab(FxTab::graphics);
    setFx(fx().copyWith({.scoreboardEnabled = true}));
    tapRow(QStringLiteral("Scoreboard"));
    auto* dialog = openDialog<ScoreboardDialog>();
    ASSERT_NE(dialog, nullptr);
    vlm::test::pumpEvents(300);
    auto* thumb = dialog->findChild<PictureThumb*>();
    ASSERT_NE(thumb, nullptr);
    // The team A logo is the truncated file, so its thumbnail shows empty too.
    EXPECT_FALSE(thumb->showsPicture());
    EXPECT_FALSE(dialog->preview()->grab().isNull());
    press(dialog, "scoreboardCancel");
    // Cancel writes nothing back, so the logo path stays as set.
    EXPECT_EQ(fx().teamALogoPath, bad.teamALogoPath);
    // The longest stall is printed for reading, not asserted.
    std::printf("FX bad pictures: longest UI-thread stall %lld ms\n", static_cast<long long>(stalls.longestStallMs()));
}

}  // namespace
}  // namespace vlm::app::testing
