/*
 * Drives the sound pads screen through the shared pads fixture, checking the grid layout, tile
 * texts and colours, the summary counters, the file picker, the per-pad menu and the preset
 * picker. Each test opens the screen at a given size, acts on tiles with clicks or long presses,
 * and reads the result back from the tiles, the summary card and the pads view model's state. Host
 * calls go through a recording bridge, which can be told what to answer next and can publish audio
 * events back to the screen. Tests that loop over sizes or languages reset the screen at the end
 * of each pass, so the next openScreen builds a fresh one.
 */
#include "app/sound_pads/pads_screen_fixture.h"
#include "app/widget_lookup.h"

#include "theme/view_style.h"
#include "views/screens/sound_pads/pad_menu.h"
#include "views/screens/sound_pads/pads_summary_card.h"
#include "views/screens/sound_pads/preset_picker.h"
#include "views/screens/sound_pads/sheet_row.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/toggle_switch.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSlider>

namespace vlm::app::testing {
namespace {

// Adds two helpers: one that completes the file dialog as a user would, and one that reads sheet
// row titles for list comparisons.
class SoundPadsScreenTest : public PadsScreenFixture {
protected:
    // Picks the file in the open dialog as a user would type its name.
    void pick(const QString& path)
    {
        QFileDialog* picker = screen->filePicker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        // Navigating to the folder and then typing only the file name makes the dialog resolve the
        // file itself, which keeps the widget path under test. This depends on the dialog being
        // Qt's own widget dialog, as the test for empty pads checks, because a native dialog has
        // no fileNameEdit child.
        picker->setDirectory(QFileInfo(path).absolutePath());
        picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        // The cast calls QDialog::accept, so the dialog takes the typed name the same way a press
        // of its Open button would.
        static_cast<QDialog*>(picker)->accept();
    }

    QStringList rowTitles(const QList<SheetRow*>& rows) const
    {
        QStringList titles;
        for (const SheetRow* row : rows)
            titles.append(row->title());
        return titles;
    }
};

TEST_F(SoundPadsScreenTest, FourColumnsBelow760AndEightFrom760)
{
    // The pair sits on either side of the 760 pixel breakpoint: 759 must give 4 columns and 760
    // must give 8.
    for (const auto& [width, columns] : {std::pair{759, 4}, std::pair{760, 8}}) {
        SCOPED_TRACE(width);
        auto& page = openScreen(width);
        EXPECT_EQ(page.grid()->columns(), columns);
        // Pad columns+1 starts the second row, right under pad 1.
        EXPECT_EQ(tile(columns)->x(), tile(0)->x());
        EXPECT_GT(tile(columns)->y(), tile(0)->y());
        EXPECT_EQ(tile(columns - 1)->y(), tile(0)->y());
        EXPECT_EQ(tile(0)->width(), tile(0)->height());
        // QRect::right() is left + width - 1, so the -1 leaves just the gap: tile 0 at x 0 with
        // width 100 has right() 99, and tile 1 at x 108 gives 108 - 99 - 1 = 8.
        EXPECT_EQ(tile(1)->x() - tile(0)->geometry().right() - 1, PadGrid::kSpacing);
        // Destroys this pass's screen so that the other width builds a new one.
        screen.reset();
    }
}

TEST_F(SoundPadsScreenTest, TilesAndSummaryShowTheHomePresetsAndTheEmptyPads)
{
    openScreen(900);
    EXPECT_EQ(tile(0)->centreText(), QStringLiteral("Fanfare"));
    EXPECT_EQ(tile(5)->centreText(), QStringLiteral("Shotgun"));
    // Pads past the six bundled presets start empty, which is also why the summary reads 6 of 16.
    EXPECT_EQ(tile(6)->centreText(), QStringLiteral("Tap to load"));
    EXPECT_EQ(tile(0)->targetColor(), ViewStyle::color(ViewStyle::kTeal));
    EXPECT_EQ(tile(6)->targetColor(), QColor::fromRgba(PadTile::kEmptyColor));
    EXPECT_EQ(screen->summary()->loadedText(), QStringLiteral("6 of 16 loaded"));
    EXPECT_EQ(screen->summary()->playingText(), QStringLiteral("0"));
}

TEST_F(SoundPadsScreenTest, TheBundledPadNamesAreElidedWithAnEllipsisAndWholeInTheTooltip)
{
    // The pads screen's size in a 900 × 650 window with the compact navigation pane.
    openScreen(824, 650);
    const QStringList bundled{QStringLiteral("Fanfare"),    QStringLiteral("Game Show"),   QStringLiteral("Applause"),
                              QStringLiteral("Baby Laugh"), QStringLiteral("Glass Break"), QStringLiteral("Shotgun")};
    int cut = 0;
    for (int index = 0; index < bundled.size(); ++index) {
        SCOPED_TRACE(bundled[index].toStdString());
        const PadTile* pad = tile(index);
        ASSERT_EQ(pad->centreText(), bundled[index]);
        EXPECT_TRUE(pad->toolTip().contains(bundled[index])) << pad->toolTip().toStdString();
        const QStringList lines = pad->labelLines();
        ASSERT_FALSE(lines.isEmpty());
        QFont bold = pad->font();
        bold.setBold(true);
        for (const QString& line : lines)
            EXPECT_LE(QFontMetrics(bold).horizontalAdvance(line), pad->width() - 32) << line.toStdString();
        const QString shown = lines.join(QLatin1Char(' '));
        if (shown == bundled[index])
            continue;
        ++cut;
        // A cut name must end in the ellipsis character U+2026, and the text before it must be the
        // start of the full name. For example, a shown "Glass Br…" minus its last character is
        // "Glass Br", which starts "Glass Break".
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(bundled[index].startsWith(shown.chopped(1))) << shown.toStdString();
    }
    // At this size some names do not fit: the check above is not idle.
    EXPECT_GT(cut, 0);
}

TEST_F(SoundPadsScreenTest, ASoundingPadIsVioletAndCountedUntilTheHostSaysItEnded)
{
    openScreen(900);
    clickWidget(tile(0));
    // The trigger reaches the state by an asynchronous route, so the test waits for a playing
    // index before it reads the colour and the counter.
    ASSERT_TRUE(test::waitUntil([this]() { return !pads().state().playingIndices.empty(); }));
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 1u);
    EXPECT_EQ(tile(0)->targetColor(), ViewStyle::color(ViewStyle::kPurple));
    EXPECT_EQ(screen->summary()->playingText(), QStringLiteral("1"));
    // A pad stays violet and counted until the host says so: an empty PadStateEvent reports that
    // no pads are sounding, which turns tile 0 back to teal and the counter back to 0.
    bridge.publish(AudioEvent(PadStateEvent{}));
    EXPECT_EQ(tile(0)->targetColor(), ViewStyle::color(ViewStyle::kTeal));
    EXPECT_EQ(screen->summary()->playingText(), QStringLiteral("0"));
}

TEST_F(SoundPadsScreenTest, TheCountersSayWhatTheyCountInBothLanguages)
{
    struct Case {
        QLocale::Language language;
        int pad;
        QString playing;
        QString looping;
    };
    const Case cases[] = {{QLocale::English, 0, "Pads playing: 1", "Pads looping: 0"},
                          {QLocale::Thai, 1, "แพดที่กำลังเล่น: 1", "แพดที่เล่นวนซ้ำ: 0"}};
    for (const Case& test : cases) {
        // The locale is set before openScreen so that the screen's texts are built in that
        // language.
        AppLocalizations::overrideActiveLocale(QLocale(test.language));
        openScreen(900);
        clickWidget(tile(test.pad));
        ASSERT_TRUE(test::waitUntil([&]() { return pads().state().playingIndices.count(test.pad) > 0; }))
            << test.playing.toStdString();
        // Each pill shows only an icon and a number.
        const auto* playing = screen->summary()->findChild<QWidget*>(QStringLiteral("playingStat"));
        const auto* looping = screen->summary()->findChild<QWidget*>(QStringLiteral("loopingStat"));
        ASSERT_NE(playing, nullptr);
        ASSERT_NE(looping, nullptr);
        EXPECT_EQ(playing->toolTip(), test.playing);
        EXPECT_EQ(playing->accessibleName(), test.playing);
        EXPECT_EQ(looping->toolTip(), test.looping);
        EXPECT_EQ(looping->accessibleName(), test.looping);
        EXPECT_GE(playing->height(), 32);
        EXPECT_GE(looping->height(), 32);
        // Ends the playing state before the next case, whose pad would otherwise join pad 0 and
        // make the playing count 2 instead of 1.
        bridge.publish(AudioEvent(PadStateEvent{}));
        screen.reset();
    }
}

TEST_F(SoundPadsScreenTest, TappingAnEmptyPadOpensTheFileDialogDirectly)
{
    openScreen(900);
    clickWidget(tile(9));
    ASSERT_NE(screen->filePicker(), nullptr);
    EXPECT_TRUE(screen->filePicker()->isVisible());
    // pick() needs Qt's own dialog, because it finds the name field by its object name.
    EXPECT_TRUE(screen->filePicker()->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(screen->padMenu(), nullptr);
    const QString filter = screen->filePicker()->nameFilters().join(QLatin1Char(' '));
    for (const char* extension : {"*.mp3", "*.m4a", "*.wav", "*.aac", "*.flac", "*.ogg"})
        EXPECT_TRUE(filter.contains(QLatin1String(extension))) << extension;
    EXPECT_TRUE(bridge.callsOf("padTrigger").empty());
}

TEST_F(SoundPadsScreenTest, APickedFileIsLabelledByItsNameWithoutTheExtension)
{
    openScreen(900);
    const struct {
        const char* file;
        const char* label;
    } rows[] = {{".wav", ".wav"}, {"intro.theme.mp3", "intro.theme"}, {"Jingle.FLAC", "Jingle"}};
    // Pads 8 and up start empty. Each row loads into the next pad, so earlier loads stay in place.
    int index = 8;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = soundFile(QString::fromUtf8(row.file));
        clickWidget(tile(index));
        pick(path);
        ASSERT_TRUE(test::waitUntil([&]() { return pads().state().pads[static_cast<std::size_t>(index)].isLoaded(); }));
        EXPECT_EQ(tile(index)->centreText(), QString::fromUtf8(row.label));
        EXPECT_EQ(pads().state().pads[static_cast<std::size_t>(index)].filePath, path);
        ++index;
    }
}

TEST_F(SoundPadsScreenTest, AFileTheHostRefusesLeavesThePadAndSaysSo)
{
    openScreen(900);
    const QString path = soundFile(QStringLiteral("x.mp3"));
    // The bridge answers the next padLoad call with false, so the host refuses the file.
    bridge.answerNext("padLoad", engine::EncodableValue(false));
    longPress(tile(2));
    ASSERT_NE(screen->padMenu(), nullptr);
    // The first row of the menu is "Pick audio file".
    clickWidget(screen->padMenu()->rows().first());
    // Lets the menu row's action open the file picker before pick() asserts that the picker is
    // visible.
    test::pumpEvents(20);
    pick(path);
    ASSERT_TRUE(test::waitUntil([this]() { return !visibleSnackBarText(screen.get()).isEmpty(); }));
    // The message counts pads from 1, so the pad at index 2 is called pad 3.
    EXPECT_EQ(visibleSnackBarText(screen.get()), QStringLiteral("Could not load \"x.mp3\" onto pad 3."));
    EXPECT_EQ(tile(2)->centreText(), QStringLiteral("Applause"));
    // After the refusal, the pad keeps its bundled file and label.
    EXPECT_TRUE(pads().state().pads[2].filePath->endsWith(QStringLiteral("effect_applause.wav")));

    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    // couldNotLoad takes the zero-based index, so 2 becomes "แพด 3" in Thai as well.
    EXPECT_EQ(SoundPadTexts::couldNotLoad(QStringLiteral("x.mp3"), 2), QStringLiteral("โหลด \"x.mp3\" ลงแพด 3 ไม่ได้"));
}

TEST_F(SoundPadsScreenTest, TheMenuOfAnEmptyPadHasTwoRowsAndOfALoadedPadTheControlsToo)
{
    openScreen(900);
    longPress(tile(10));
    ASSERT_NE(screen->padMenu(), nullptr);
    EXPECT_EQ(rowTitles(screen->padMenu()->rows()), (QStringList{QStringLiteral("Pick audio file"), QStringLiteral("Bundled presets")}));
    EXPECT_EQ(screen->padMenu()->loopSwitch(), nullptr);
    // Closes the first sheet and lets it go before pad 0 is long-pressed, so padMenu() then
    // belongs to the new menu.
    screen->findChild<BottomSheet*>()->dismiss();
    test::pumpEvents(20);

    longPress(tile(0));
    PadMenu* menu = screen->padMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rowTitles(menu->rows()),
              (QStringList{QStringLiteral("Pick audio file"), QStringLiteral("Bundled presets"), QStringLiteral("Stop")}));
    // A loaded pad that has not been changed shows full volume and looping switched off.
    EXPECT_EQ(menu->volumeTitle(), QStringLiteral("Volume 100%"));
    EXPECT_FALSE(menu->loopSwitch()->isChecked());
    // Opening the menu by long press never triggers the pad.
    EXPECT_TRUE(bridge.callsOf("padTrigger").empty());
}

TEST_F(SoundPadsScreenTest, TheVolumeSliderAndLoopSwitchFollowTheStateAsTheyMove)
{
    openScreen(900);
    longPress(tile(1));
    PadMenu* menu = screen->padMenu();
    ASSERT_NE(menu, nullptr);
    // The slider works in thousandths: 800 gives "Volume 80%" and a tile volume of 0.8.
    menu->volumeSlider()->setValue(800);
    ASSERT_TRUE(test::waitUntil([&]() { return menu->volumeTitle() == QStringLiteral("Volume 80%"); }));
    EXPECT_DOUBLE_EQ(tile(1)->values().volume, 0.8);
    menu->loopSwitch()->click();
    ASSERT_TRUE(test::waitUntil([this]() { return pads().state().pads[1].isLooping; }));
    EXPECT_TRUE(tile(1)->values().isLooping);
    EXPECT_EQ(screen->summary()->loopingText(), QStringLiteral("1"));
    // The sheet stays open for both.
    EXPECT_NE(screen->findChild<BottomSheet*>(), nullptr);
}

TEST_F(SoundPadsScreenTest, ThePresetPickerListsTheSixSoundsAndLoadsTheOneChosen)
{
    openScreen(900);
    longPress(tile(12));
    ASSERT_NE(screen->padMenu(), nullptr);
    // Row 1 is "Bundled presets".
    clickWidget(screen->padMenu()->rows()[1]);
    test::pumpEvents(20);
    PresetPicker* picker = screen->presetPicker();
    ASSERT_NE(picker, nullptr);
    const QList<SheetRow*> rows = picker->rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first()->title(), QStringLiteral("Effect Applause"));
    EXPECT_EQ(rows.last()->title(), QStringLiteral("Effect Shotgun Blast"));
    clickWidget(rows[2]);
    ASSERT_TRUE(test::waitUntil([this]() { return pads().state().pads[12].isLoaded(); }));
    // The third preset's title becomes the pad label, and its file comes from the pads folder.
    EXPECT_EQ(tile(12)->centreText(), QStringLiteral("Effect Fanfare"));
    EXPECT_EQ(pads().state().pads[12].filePath, padsFolder() + QStringLiteral("/effect_fanfare.wav"));
}

}  // namespace
}  // namespace vlm::app::testing
