/*
 * Tests how the Effects sheet's launchers (switches, chip menu items and the Add square) open the
 * text, countdown and lower-third dialogs, and how each answer lands in the camera's program
 * effects. Each case sets a starting ProgramFx, opens the sheet, fires a launcher, then finds the
 * shown dialog, fills it and presses a button by object name before comparing fx() with what is
 * expected. Cases run in a loop inside one test, so each one dismisses its bottom sheet and
 * settles before the next opens a fresh sheet. The lower-third editor test builds the dialog on
 * its own and reads its result without any sheet.
 */
#include "fx_sheet_fixture.h"

#include "views/screens/live/fx/editors/countdown_dialog.h"
#include "views/screens/live/fx/editors/fx_text_dialog.h"
#include "views/screens/live/fx/editors/lower_third_dialog.h"

#include <QDateTime>
#include <QLineEdit>
#include <QUuid>

namespace vlm::app::testing {
namespace {

using vlm::test::waitUntil;

class FxSheetLaunchers : public FxSheetFixture {
public:
    // Fills the text dialog that a launcher has just opened and presses the button with that
    // object name. The ASSERTs here return from this helper only, so the caller carries on to its
    // own checks.
    void answerText(const QString& typed, const char* button)
    {
        auto* dialog = openDialog<FxTextDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->setText(typed);
        press(dialog, button);
    }
};

TEST_F(FxSheetLaunchers, TextDialogsTrimWhatTheyStoreAndCancelKeepsEverything)
{
    // expected is a ProgramFxChanges applied to the state taken after the launcher ran, so only
    // the listed fields may differ. An empty {} means the answer must leave every field as it was.
    // For example, three blanks switch the ticker off and clear its old "old" text, while "  hello
    // " turns it on with "hello".
    const struct {
        const char* name;
        ProgramFx start;
        std::function<void(FxSheetLaunchers&)> open;
        QString typed;
        const char* button;
        ProgramFxChanges expected;
    } cases[] = {
        {"ticker of blanks", ProgramFx{}.copyWith({.tickerText = "old"}),
         [](FxSheetLaunchers& t) { t.trailing<ToggleSwitch>(QStringLiteral("News ticker"))->click(); },
         QStringLiteral("   "), "fxTextApply", {.tickerEnabled = false, .tickerText = std::string()}},
        {"ticker with spaces around", ProgramFx{},
         [](FxSheetLaunchers& t) { t.trailing<ToggleSwitch>(QStringLiteral("News ticker"))->click(); },
         QStringLiteral("  hello "), "fxTextApply", {.tickerEnabled = true, .tickerText = "hello"}},
        {"custom slate of blanks", ProgramFx{}.copyWith({.slate = ProgramSlate::custom, .slateText = "BACK SOON"}),
         [](FxSheetLaunchers& t) {
             // The slate chip is on the Graphics tab, and its "Custom…" item is what opens the
             // text dialog.
             t.showTab(FxTab::graphics);
             ASSERT_TRUE(t.choose(t.trailing<FxChip>(QStringLiteral("Slate card")),
                                                QStringLiteral("Custom…")));
         },
         QStringLiteral("   "), "fxTextApply", {.slate = ProgramSlate::none, .slateText = std::string()}},
        {"custom slate cancelled", ProgramFx{}.copyWith({.slate = ProgramSlate::thanks}),
         [](FxSheetLaunchers& t) {
             // The case starts from the thanks slate, so a cancel that still wrote a custom slate
             // would show up as a difference.
             t.showTab(FxTab::graphics);
             ASSERT_TRUE(t.choose(t.trailing<FxChip>(QStringLiteral("Slate card")),
                                                QStringLiteral("Custom…")));
         },
         QStringLiteral("IGNORED"), "fxTextCancel", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set before the sheet opens, so the sheet is built over this case's starting
        // effects.
        setFx(c.start);
        openSheet();
        c.open(*this);
        // The baseline is taken after the launcher ran, so any change made by the click itself is
        // excluded and only the dialog's answer is compared.
        const ProgramFx before = fx();
        answerText(c.typed, c.button);
        EXPECT_EQ(fx(), before.copyWith(c.expected));
        // Closing the sheet lets the next case's openSheet build a new one. settle stops waiting
        // early once the toolbar is gone.
        toolbar->window()->findChild<BottomSheet*>()->dismiss();
        settle();
    }
}

TEST_F(FxSheetLaunchers, EnterInTheTextDialogAnswersTheTextAsTyped)
{
    openSheet();
    trailing<ToggleSwitch>(QStringLiteral("News ticker"))->click();
    auto* dialog = openDialog<FxTextDialog>();
    ASSERT_NE(dialog, nullptr);
    // The field already has the focus, so the Return key below reaches it without a click.
    EXPECT_TRUE(dialog->field()->hasFocus());
    EXPECT_EQ(dialog->field()->placeholderText(), QStringLiteral("Scrolling message…"));
    dialog->field()->setText(QStringLiteral(" a b "));
    QVariant answer;
    // settled carries the raw text " a b ", while the stored ticker is "a b". Trimming therefore
    // happens when the answer is written into the effects, not in what the dialog emits.
    QObject::connect(dialog, &ModalDialog::settled, dialog, [&answer](const QVariant& value) { answer = value; });
    pressKey(dialog->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(answer.toString(), QStringLiteral(" a b "));
    EXPECT_EQ(fx().tickerText, "a b");
}

TEST_F(FxSheetLaunchers, CountdownMinutesArmTheClockAndTheStandbyCard)
{
    // endFromNow is the milliseconds added to the press time, and -1 marks cases where the end
    // must read 0. For example, "10" gives 10 × 60,000 = 600,000. No typed text keeps the
    // prefilled "5", giving 300,000, and "1x2" loses its letter, giving 12 minutes or 720,000.
    const struct {
        const char* name;
        const char* typed;
        const char* button;
        ProgramClockMode mode;
        std::int64_t endFromNow;
    } cases[] = {
        {"started at once", nullptr, "countdownStart", ProgramClockMode::countdown, 300'000},
        {"ten minutes", "10", "countdownStart", ProgramClockMode::countdown, 600'000},
        {"zero", "0", "countdownStart", ProgramClockMode::none, -1},
        {"cleared", nullptr, "countdownClear", ProgramClockMode::none, -1},
        {"too many to read", "99999999999", "countdownStart", ProgramClockMode::none, -1},
        {"letters dropped", "1x2", "countdownStart", ProgramClockMode::countdown, 720'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The run starts in clock mode with an end of 1, so both a switch to countdown and a reset
        // to none with an end of 0 can be seen.
        setFx(ProgramFx{}.copyWith({.clockMode = ProgramClockMode::clock, .countdownEndMs = 1}));
        openSheet();
        showTab(FxTab::graphics);
        ASSERT_TRUE(choose(trailing<FxChip>(QStringLiteral("Clock & countdown")), QStringLiteral("Countdown…")));
        auto* dialog = openDialog<CountdownDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->text(), QStringLiteral("5"));
        if (c.typed) {
            dialog->field()->clear();
            // The text is typed as keystrokes rather than set directly, so the field's own input
            // handling decides what "1x2" becomes.
            typeText(dialog->field(), QString::fromLatin1(c.typed));
        }
        // The end counts from the press: taken just before and after it, whatever the machine's load.
        const std::int64_t beforePress = QDateTime::currentMSecsSinceEpoch();
        press(dialog, c.button);
        const std::int64_t afterPress = QDateTime::currentMSecsSinceEpoch();
        EXPECT_EQ(fx().clockMode, c.mode);
        if (c.endFromNow < 0) {
            EXPECT_EQ(fx().countdownEndMs, 0);
        } else {
            // The end must fall between the press time read just before and just after, plus the
            // offset.
            EXPECT_GE(fx().countdownEndMs, beforePress + c.endFromNow);
            EXPECT_LE(fx().countdownEndMs, afterPress + c.endFromNow);
        }
        toolbar->window()->findChild<BottomSheet*>()->dismiss();
        settle();
    }

    // The standby card: 0 minutes shows it without a countdown; its row again takes it off.
    setFx(ProgramFx{}.copyWith({.standbyCountdownEndMs = 5}));
    // The standby end starts at 5, so the reset to 0 by a zero-minute answer can be seen.
    openSheet();
    showTab(FxTab::graphics);
    trailing<ToggleSwitch>(QStringLiteral("Standby screen"))->click();
    auto* dialog = openDialog<CountdownDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText(QStringLiteral("0"));
    press(dialog, "countdownStart");
    EXPECT_TRUE(fx().standbyEnabled);
    EXPECT_EQ(fx().standbyCountdownEndMs, 0);
    // With the standby screen on, a tap on its row body switches it off and leaves no
    // CountdownDialog under the window.
    tapRow(QStringLiteral("Standby screen"));
    settle();
    EXPECT_FALSE(fx().standbyEnabled);
    EXPECT_EQ(window->findChild<CountdownDialog*>(), nullptr);
}

TEST_F(FxSheetLaunchers, ANewLowerThirdIsAddedOnlyWithSomethingToShow)
{
    const struct {
        const char* name;
        std::function<void(LowerThirdDialog*)> answer;
        bool isAdded;
    } cases[] = {
        {"cancelled", [this](LowerThirdDialog* d) { press(d, "lowerThirdCancel"); }, false},
        {"left empty", [this](LowerThirdDialog* d) { press(d, "lowerThirdOk"); }, false},
        {"blanks only", [this](LowerThirdDialog* d) {
             d->findChild<QLineEdit*>(QStringLiteral("lowerThirdTitle"))->setText(QStringLiteral("   "));
             press(d, "lowerThirdOk");
         }, false},
        {"now playing", [this](LowerThirdDialog* d) {
             d->quickFill(0);
             press(d, "lowerThirdOk");
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFx(ProgramFx{});
        openSheet();
        square(QStringLiteral("Add"))->click();
        auto* dialog = openDialog<LowerThirdDialog>();
        ASSERT_NE(dialog, nullptr);
        c.answer(dialog);
        // Cancel, OK on an empty form and a title of blanks must all add nothing. Only the quick
        // fill adds one entry.
        ASSERT_EQ(fx().lowerThirds.size(), c.isAdded ? 1u : 0u);
        toolbar->window()->findChild<BottomSheet*>()->dismiss();
        settle();
    }
    // Each case resets to an empty ProgramFx, so the list read here holds what the last case
    // added. That case must stay the "now playing" one, or front() reads an empty vector.
    const ProgramLowerThird& added = fx().lowerThirds.front();
    EXPECT_EQ(added.title, "Now playing");
    EXPECT_EQ(added.subtitle, "");
    EXPECT_EQ(added.autoText, LowerThirdAuto::nowPlaying);
    EXPECT_TRUE(added.shown);
    // A new lower third gets these offsets, unlike the 0.25 and -0.5 that the editor test below
    // carries over.
    EXPECT_EQ(added.offsetX, -1.0);
    EXPECT_EQ(added.offsetY, 1.0);
    // The id must parse as a random (version 4) UUID.
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(added.id)).version(), QUuid::Random);
}

TEST_F(FxSheetLaunchers, TheLowerThirdEditorAnswersItsWorkingCopy)
{
    ProgramLowerThird given;
    given.id = "kept";
    given.offsetX = 0.25;
    given.offsetY = -0.5;
    given.subtitle = "typed";
    const struct {
        const char* name;
        std::function<void(LowerThirdDialog*)> edit;
        std::string title;
        std::string subtitle;
        LowerThirdAuto autoText;
        bool shown;
    } cases[] = {
        {"an empty title with the switch on", [](LowerThirdDialog*) {}, "", "typed", LowerThirdAuto::none, false},
        {"a typed second line under an automatic mode", [](LowerThirdDialog* d) {
             // Quick fill 1 sets the up-next mode. The typed title is trimmed to "Next", the
             // second line is emptied, and its field is disabled, as the last check in the loop
             // requires.
             d->quickFill(1);
             d->findChild<QLineEdit*>(QStringLiteral("lowerThirdTitle"))->setText(QStringLiteral(" Next "));
         }, "Next", "", LowerThirdAuto::upNext, true},
        {"typed manually again after a quick fill", [](LowerThirdDialog* d) {
             d->quickFill(0);
             // Typing manually returns the mode to none but keeps the quick-filled "Now playing"
             // title, and the subtitle field accepts text again.
             d->findChild<QPushButton*>(QStringLiteral("lowerThirdTypeManually"))->click();
             d->findChild<QLineEdit*>(QStringLiteral("lowerThirdSubtitle"))->setText(QStringLiteral(" on air "));
         }, "Now playing", "on air", LowerThirdAuto::none, true},
        {"the host quick fill", [](LowerThirdDialog* d) { d->quickFill(2); }, "Host name", "On air",
         LowerThirdAuto::none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is built straight from the given entry, with no sheet or window, and result()
        // reads its working copy.
        LowerThirdDialog dialog(given);
        c.edit(&dialog);
        const ProgramLowerThird result = dialog.result();
        // Whatever the edit, the id and both offsets come back as given.
        EXPECT_EQ(result.id, "kept");
        EXPECT_EQ(result.offsetX, 0.25);
        EXPECT_EQ(result.offsetY, -0.5);
        EXPECT_EQ(result.title, c.title);
        EXPECT_EQ(result.subtitle, c.subtitle);
        EXPECT_EQ(result.autoText, c.autoText);
        EXPECT_EQ(result.shown, c.shown);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("lowerThirdSubtitle"))->isEnabled(),
                  c.autoText == LowerThirdAuto::none);
    }
}

}  // namespace
}  // namespace vlm::app::testing
