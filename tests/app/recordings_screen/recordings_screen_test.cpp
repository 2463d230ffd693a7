/*
 * Covers the recordings screen: first its pure helpers for counted texts, base names, dates, meter
 * levels and bar colours, then the screen built by the fixture. The screen tests check the layout
 * switch at 820 pixels and the one microphone preview the screen holds while shown and suspends
 * during its own recording. They also check the refused-start hint with its settings action,
 * eliding long names, meter updates that leave the rows alone, the row actions a running recording
 * disables, the empty library, and a thousand rows shown page first. All recording state reaches
 * the screen through sendRecording events and listings built with addFile or the listed vector.
 */
#include "recordings_fixture.h"

#include "theme/view_style.h"
#include "views/screens/recordings/eq_bars.h"
#include "views/screens/recordings/input_vu_bar.h"
#include "views/screens/recordings/recording_console_card.h"
#include "views/screens/recordings/recording_input_meter.h"
#include "views/screens/recordings/recording_row.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/screens/recordings/recordings_texts.h"
#include "views/screens/recordings/session_card.h"
#include "views/screens/recordings/metric_tile.h"
#include "views/widgets/card_style.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/status_pill.h"
#include "views/widgets/overlay/snack_bar.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace vlm::app::testing {
namespace {

class RecordingsScreenTest : public RecordingsScreenFixture {};

// Each language has its own form for zero, one and many; the locale is switched per case and
// released at the end.
TEST(RecordingsTexts, CountsTakeTheirFormsInBothLanguages)
{
    struct Case {
        const char* language;
        int count;
        const char* savedFiles;
        const char* liveChannels;
    };
    const Case cases[] = {
        {"en", 0, "No saved files", "No live channels"},
        {"en", 1, "1 saved file", "1 channel live"},
        {"en", 2, "2 saved files", "2 channels live"},
        {"en", 21, "21 saved files", "21 channels live"},
        {"th", 0, "ยังไม่มีไฟล์", "ยังไม่มีช่อง live"},
        {"th", 1, "บันทึกแล้ว 1 ไฟล์", "1 ช่อง live"},
        {"th", 5, "บันทึกแล้ว 5 ไฟล์", "5 ช่อง live"},
    };
    for (const Case& item : cases) {
        AppLocalizations::overrideActiveLocale(QLocale(QString::fromLatin1(item.language)));
        EXPECT_EQ(RecordingsTexts::savedFiles(item.count), QString::fromUtf8(item.savedFiles)) << item.count;
        EXPECT_EQ(RecordingsTexts::liveChannels(item.count), QString::fromUtf8(item.liveChannels)) << item.count;
    }
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

TEST(RecordingsTexts, BaseNamesAndDates)
{
    const std::pair<const char*, const char*> names[] = {
        {"take.wav", "take"}, {"take 1.wav.wav", "take 1.wav"}, {"noext", "noext"}, {".wav", ".wav"}};
    for (const auto& [name, base] : names)
        EXPECT_EQ(RecordingsTexts::baseName(QString::fromUtf8(name)), QString::fromUtf8(base)) << name;
    // Built in local time, so the expected text is the same wall-clock time, formatted to the
    // minute with the seconds dropped.
    const QDateTime local(QDate(2026, 3, 7), QTime(9, 5, 59));
    EXPECT_EQ(RecordingsTexts::recordedAt(local.toMSecsSinceEpoch()), QStringLiteral("2026-03-07 09:05"));
}

TEST(RecordingsMeter, FollowsTheRecorderWhileRecordingElseEachSideFallsBackOnTheMicrophone)
{
    struct Case {
        bool isRecording;
        double vuLeft;
        double vuRight;
        double expectedLeft;
        double expectedRight;
    };
    // Recorder levels 0.3/0.4, microphone 0.6.
    const Case cases[] = {
        {true, 0.9, 0.9, 0.3, 0.4},
        {false, 0.0, 0.0, 0.6, 0.6},
        {false, 0.5, 0.0, 0.5, 0.6},
        {false, 0.001, 0.0011, 0.6, 0.0011},
    };
    for (const Case& item : cases) {
        const auto [left, right] = RecordingsScreen::meterLevels(item.isRecording, 0.3, 0.4, item.vuLeft, item.vuRight, 0.6);
        EXPECT_DOUBLE_EQ(left, item.expectedLeft);
        EXPECT_DOUBLE_EQ(right, item.expectedRight);
    }
}

TEST(RecordingsMeter, EqBarsLightGreenAmberRed)
{
    // A level of 0 lights no bar and 1 lights all kBarCount bars; bar 9 is the last green, bar 10
    // takes the colour given as a literal, and bar 14 is red.
    EqBars bars;
    bars.setLevel(0.0);
    EXPECT_EQ(bars.litCount(), 0);
    bars.setLevel(1.0);
    EXPECT_EQ(bars.litCount(), EqBars::kBarCount);
    EXPECT_EQ(bars.barColor(9).rgba(), ViewStyle::kGreen);
    EXPECT_EQ(bars.barColor(10).rgba(), 0xFFFFC247u);
    EXPECT_EQ(bars.barColor(14).rgba(), ViewStyle::kRed);
    // Heights climb by 5.6 from 8 over the first six bars, and index 6 is back at 8.
    const double heights[] = {8, 13.6, 19.2, 24.8, 30.4, 36, 8};
    for (int index = 0; index < 7; ++index)
        EXPECT_NEAR(EqBars::barHeight(index), heights[index], 1e-9);
}

TEST_F(RecordingsScreenTest, SideBySideFrom820AndStackedBelow)
{
    // 820 is the first wide width and 819 stacks; wide puts the session card right of the console,
    // stacked puts it below.
    for (const auto& [width, wide] : {std::pair{820, true}, std::pair{819, false}, std::pair{1200, true}}) {
        openScreen(width, 1200);
        EXPECT_EQ(screen->isWideLayout(), wide) << width;
        const QRect console = screen->consoleWrapper()->geometry();
        const QRect session = screen->sessionWrapper()->geometry();
        if (wide) {
            EXPECT_GT(session.left(), console.right()) << width;
        } else {
            EXPECT_GT(session.top(), console.bottom()) << width;
        }
    }
}

TEST_F(RecordingsScreenTest, HoldsOneMicrophonePreviewWhileShownAndSuspendsItForItsOwnRecording)
{
    openScreen();
    // Opening the screen takes exactly one microphone preview reference on the audio bridge.
    EXPECT_TRUE(screen->holdsMicPreview());
    EXPECT_TRUE(test::waitUntil([this]() { return audioBridge.isMicPreviewActive(); }));
    EXPECT_EQ(audioBridge.micPreviewReferences(), 1);

    host.queueSuccess("start", engine::EncodableValue(true));
    screen->consoleCard()->recordButton()->click();
    EXPECT_TRUE(test::waitUntil([this]() { return callsOf("start") == 1; }));
    test::pumpEvents(20);
    // Starting its own recording suspends the preview but keeps the reference, so the preview can
    // resume after the stop.
    EXPECT_TRUE(audioBridge.isMicPreviewSuspended());
    sendRecording(Map{{"type", "state"}, {"isRecording", true}});
    EXPECT_EQ(screen->consoleCard()->recordButton()->text(), QStringLiteral("Stop recording"));

    screen->consoleCard()->recordButton()->click();
    EXPECT_TRUE(test::waitUntil([this]() { return callsOf("stop") == 1; }));
    EXPECT_TRUE(test::waitUntil([this]() { return !audioBridge.isMicPreviewSuspended() && audioBridge.isMicPreviewActive(); }));

    // Hiding releases the reference and showing takes it again; destroying the screen releases it
    // too, leaving zero.
    screen->hide();
    test::pumpEvents(20);
    EXPECT_EQ(audioBridge.micPreviewReferences(), 0);
    screen->show();
    test::pumpEvents(20);
    EXPECT_EQ(audioBridge.micPreviewReferences(), 1);
    screen.reset();
    test::pumpEvents(20);
    EXPECT_EQ(audioBridge.micPreviewReferences(), 0);
}

TEST_F(RecordingsScreenTest, ARefusedStartShowsTheLinuxHintUntilDismissedAndResumesThePreview)
{
    openScreen();
    host.queueSuccess("start", engine::EncodableValue(false));
    screen->consoleCard()->recordButton()->click();
    EXPECT_TRUE(test::waitUntil([this]() { return !visibleSnackBarText(screen.get()).isEmpty(); }));
    EXPECT_EQ(visibleSnackBarText(screen.get()),
              QStringLiteral("Could not start recording. Check that the Recordings folder can be written and the "
                             "microphone is free, then try again."));
    // The screen shows the error once and clears it from the view model, so it is not shown a
    // second time.
    EXPECT_EQ(recording().state().lastError, std::nullopt) << "shown once, then cleared";
    EXPECT_TRUE(test::waitUntil([this]() { return audioBridge.isMicPreviewActive() && !audioBridge.isMicPreviewSuspended(); }));
    EXPECT_FALSE(screen->consoleCard()->recordButton()->text().contains(QStringLiteral("Stop")));

    // Waiting past the standard snack duration shows that the hint stays until it is dismissed.
    test::pumpEvents(SnackMessage::kStandardDurationMs + 500);
    SnackBar* bar = visibleSnackBar(screen.get());
    ASSERT_NE(bar, nullptr) << "the hint stays until dismissed";
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), QStringLiteral("Open Settings"));
    // With settingsStarted false the settings callback fails, so the screen falls back to a text
    // saying where to look instead.
    settingsStarted = false;
    bar->actionButton()->click();
    test::pumpEvents(20);
    EXPECT_EQ(visibleSnackBarText(screen.get()), QStringLiteral("Open your desktop's sound settings and check the microphone."));
}

TEST_F(RecordingsScreenTest, ALongFileNameIsElidedWithAnEllipsisAndWholeInTheRowsTooltip)
{
    const std::string longName = "velmorant_20260101_120000_sunday_morning_worship_live_from_the_grand_hall.wav";
    const struct {
        const char* name;
        std::string fileName;
        int width;
        bool isCut;
    } cases[] = {
        {"a long name in a narrow row", longName, 320, true},
        {"a long name in a wide row", longName, 1400, false},
        {"a short name", "a.wav", 320, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case builds a lone row at the case's width to see whether the name fits.
        RecordingRow row;
        RecordingRowValues values;
        values.file.fileName = entry.fileName;
        values.file.filePath = "/tmp/" + entry.fileName;
        row.setValues(values);
        row.resize(entry.width, 64);
        row.show();
        test::pumpEvents(10);
        const QString whole = QString::fromStdString(entry.fileName);
        if (entry.isCut) {
            // 0x2026 is the ellipsis character; a cut name carries the whole name in the tooltip,
            // while an uncut one has no tooltip.
            EXPECT_TRUE(row.shownName().endsWith(QChar(0x2026))) << row.shownName().toStdString();
            EXPECT_EQ(row.toolTip(), whole);
        } else {
            EXPECT_EQ(row.shownName(), whole);
            EXPECT_TRUE(row.toolTip().isEmpty());
        }
    }
}

TEST_F(RecordingsScreenTest, LevelEventsMoveTheMeterWithoutRebuildingRows)
{
    addFile("a.wav");
    addFile("b.wav");
    openScreen();
    refresh();
    const QList<RecordingRow*> rows = screen->library()->rows();
    ASSERT_EQ(rows.size(), 2);
    sendRecording(Map{{"type", "state"}, {"isRecording", true}});
    // Recording with no level yet reads NO SIGNAL; the first level event turns it to SIGNAL, and
    // the left bar at 0.8 fills more than the right at 0.2.
    EXPECT_EQ(screen->consoleCard()->meter()->chipText(), QStringLiteral("NO SIGNAL"));
    sendRecording(Map{{"type", "level"}, {"left", 0.8}, {"right", 0.2}});
    EXPECT_EQ(screen->consoleCard()->meter()->chipText(), QStringLiteral("SIGNAL"));
    EXPECT_GT(screen->consoleCard()->meter()->leftBar()->fillFraction(), screen->consoleCard()->meter()->rightBar()->fillFraction());
    // The same row pointers as before, so level events did not rebuild the list.
    EXPECT_EQ(screen->library()->rows(), rows);
    sendRecording(Map{{"type", "state"}, {"isRecording", false}});
    // A stop returns the chip to STANDBY and the elapsed label to zero.
    EXPECT_EQ(screen->consoleCard()->meter()->chipText(), QStringLiteral("STANDBY"));
    EXPECT_EQ(screen->consoleCard()->elapsedLabel()->text(), QStringLiteral("0:00"));
}

TEST_F(RecordingsScreenTest, WhileRecordingPlayIsDisabledAndTheWrittenFileCannotBeRenamedOrDeleted)
{
    const QString writing = addFile("velmorant_20260101_120000.wav");
    addFile("older.wav");
    openScreen();
    // The recording state comes before the refresh so the rows are built knowing which file is
    // being written.
    sendRecording(Map{{"type", "state"}, {"isRecording", true}, {"filePath", writing.toStdString()}});
    refresh();
    const QList<RecordingRow*> rows = screen->library()->rows();
    ASSERT_EQ(rows.size(), 2);
    for (RecordingRow* row : rows) {
        EXPECT_FALSE(row->playButton()->isEnabled());
        EXPECT_EQ(row->playButton()->toolTip(), QStringLiteral("Stop recording to listen"));
        PopupMenu* menu = row->openMenu();
        const bool isWriting = row->values().file.filePath == writing.toStdString();
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QStringLiteral("share")) {
                EXPECT_TRUE(action->isEnabled());
            }
            if (action->objectName() == QStringLiteral("rename") || action->objectName() == QStringLiteral("delete")) {
                // Only the file being written loses rename and delete; share stays enabled on
                // every row.
                EXPECT_EQ(action->isEnabled(), !isWriting) << row->values().file.fileName;
            }
        }
        menu->close();
    }
    sendRecording(Map{{"type", "state"}, {"isRecording", false}});
    test::pumpEvents(20);
    for (RecordingRow* row : screen->library()->rows()) {
        EXPECT_TRUE(row->playButton()->isEnabled());
        EXPECT_EQ(row->playButton()->toolTip(), QStringLiteral("Listen"));
    }
}

TEST_F(RecordingsScreenTest, AnEmptyLibraryShowsItsEmptyStateAndCounts)
{
    openScreen();
    EXPECT_EQ(screen->library()->headerCount(), QStringLiteral("No saved files"));
    EXPECT_TRUE(screen->library()->emptyState()->isVisible());
    EXPECT_TRUE(screen->library()->rows().isEmpty());
    addFile("a.wav");
    screen->library()->refreshButton()->click();
    EXPECT_TRUE(test::waitUntil([this]() { return screen->library()->rows().size() == 1; }));
    EXPECT_EQ(screen->library()->headerCount(), QStringLiteral("1 saved file"));
    EXPECT_FALSE(screen->library()->emptyState()->isVisible());
    EXPECT_EQ(screen->sessionCard()->libraryTile()->value(), QStringLiteral("1 saved file"));
    // With no broadcast running the bitrate has no value and the header shows no live channels.
    EXPECT_EQ(screen->sessionCard()->bitrateTile()->value(), QStringLiteral("--"));
    EXPECT_EQ(screen->headerPill()->text(), QStringLiteral("No live channels"));
}

// The time the first page takes is a figure of bench/recordings_list_bench.
TEST_F(RecordingsScreenTest, AThousandRecordingsShowAndAllFollow)
{
    openScreen(1000, 900);
    test::pumpEvents(50);
    // A thousand entries with rising sizes and times; they exist only in the default reply, and no
    // files are written.
    for (int index = 0; index < 1000; ++index) {
        listed.push_back(engine::EncodableValue(Map{{"filePath", QStringLiteral("%1/take_%2.wav").arg(folder).arg(index).toStdString()},
                                                    {"fileName", QStringLiteral("take_%1.wav").arg(index).toStdString()},
                                                    {"sizeBytes", 1024 * index},
                                                    {"createdAtMs", 1700000000000LL + index}}));
    }
    host.setDefaultSuccess("listFiles", engine::EncodableValue(listed));
    screen->library()->refreshButton()->click();
    // Shown: the count is right and the rows fill the page beyond its bottom.
    ASSERT_TRUE(test::waitUntil([this]() {
        return screen->library()->headerCount() == QStringLiteral("1000 saved files") &&
               screen->library()->rows().size() >= RecordingsLibrary::kFirstRows &&
               screen->library()->rows().back()->mapTo(screen.get(), QPoint(0, 0)).y() > screen->height();
    }, 30000));
    // Then every row follows, in the listed order from take_0 to take_999.
    ASSERT_TRUE(test::waitUntil([this]() { return screen->library()->rows().size() == 1000; }, 60000));
    EXPECT_EQ(screen->library()->rows().front()->values().file.fileName, "take_0.wav");
    EXPECT_EQ(screen->library()->rows().back()->values().file.fileName, "take_999.wav");
}

}  // namespace
}  // namespace vlm::app::testing
