/*
 * Checks the effects sheet of the live console through five child tests, each run in its own
 * process by the parametrised RunsInTheStudio test with a fresh temporary home and English
 * language. Every child test builds an FxStudio rig, fills its camera, broadcast, console and
 * shell through openConsole, then opens the sheet and drives it by clicks, key presses and
 * program-effects changes on the camera. The checks compare widget state with the camera's effects
 * and also read pixels of the drawn widgets, and shoot saves a screenshot of each case under the
 * build's screenshots/effects folder. The helpers in between find the control that carries a text,
 * views reaching past the sheet's scroll viewport, and the on-screen places of the tab pills.
 */
#include "integration/program/fx_studio.h"
#include "integration/program/monitor_window.h"
#include "support/child_test_run.h"
#include "views/screens/live/fx/editors/countdown_dialog.h"
#include "views/screens/live/fx/editors/fx_text_dialog.h"
#include "views/screens/live/fx/editors/scoreboard_dialog.h"
#include "views/screens/live/fx/editors/tiktok_dialog.h"
#include "views/widgets/elided_label.h"

#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using app::ProgramFxChanges;
using app::ToggleSwitch;

// The studio on its live console in the Main role, no channel needed: the sheet only edits the look.
bool openConsole(FxStudio& rig, QString* failure)
{
    const MainConsole opened = MainConsole::open(rig.studio);
    // A non-empty error means the console did not open; the rig's fields are left as they were and
    // the caller's assertion prints the message.
    if (!opened.error.isEmpty()) {
        *failure = opened.error;
        return false;
    }
    rig.camera = opened.camera;
    rig.broadcast = &opened.root->providers().read<app::BroadcastViewModel>();
    rig.live = opened.console;
    rig.shell = rig.studio.find<app::DesktopShell>(QString());
    return true;
}

void shoot(const FxStudio& rig, const QString& name)
{
    // The folder is made first so the screenshot has somewhere to go; EXPECT rather than ASSERT
    // lets a failed screenshot leave the rest of the test running.
    QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/effects"));
    EXPECT_TRUE(rig.studio.screenshot(QStringLiteral("effects/%1.png").arg(name))) << name.toStdString();
}

// Whether the switch as drawn shows "on": its track's green.
bool drawsOn(ToggleSwitch* toggle)
{
    const QImage picture = toggle->grab().toImage();
    // The pixel 8 in from the left at mid-height is taken as the track; for example (50, 200, 80)
    // counts as on, while a grey (128, 128, 128) fails the green test.
    const QColor track = picture.pixelColor(8, picture.height() / 2);
    return track.green() > 170 && track.red() < 120;
}

// The row's switch as the sheet shows it now, once the sheet has settled.
ToggleSwitch* rowSwitch(FxStudio& rig, const char* title)
{
    // Settling and pumping come before the lookup, and callers look the switch up again after each
    // change instead of keeping an earlier pointer.
    app::testing::settleSheet(rig.toolbar);
    pumpEvents(100);
    return rig.trailing<ToggleSwitch>(QString::fromUtf8(title));
}

QString longName(QChar letter)
{
    QString name;
    // Each pass adds a letter and a digit, so 40 passes give exactly 80 characters ("A0A1…A9A0…");
    // left(80) caps the result should the size ever run past 80.
    for (int index = 0; name.size() < 80; ++index)
        name += QString(letter) + QString::number(index % 10);
    return name.left(80);
}

// Switches whose "on" opens a dialog: whatever the dialog ends with, each shows what is on the
// program afterwards, in its state and in its drawing.
TEST(FxSheetLayoutChild, DISABLED_SwitchesShowTheProgram)
{
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(openConsole(rig, &failure)) << failure.toStdString();
    ASSERT_NE(rig.openSheet(), nullptr);
    // These builders return Steps that answer the open dialog; a failing ASSERT inside such a
    // lambda returns only from that lambda, as gtest assertions do.
    const auto pressing = [](const char* button) { return [button](FxStudio& r) { ASSERT_TRUE(r.press(button)); }; };
    const auto typing = [](const char* text) {
        return [text](FxStudio& r) {
            auto* dialog = r.dialog<app::FxTextDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->field()->setText(QString::fromUtf8(text));
            ASSERT_TRUE(r.press("fxTextApply"));
        };
    };
    const auto untick = [](const char* name, const char* ok) {
        return [name, ok](FxStudio& r) {
            auto* show = r.studio.window.findChild<ToggleSwitch*>(QString::fromLatin1(name));
            ASSERT_NE(show, nullptr);
            // Only a ticked switch is clicked, so the dialog always ends with its show switch off
            // before OK is pressed.
            if (show->isChecked())
                show->click();
            ASSERT_TRUE(r.press(ok));
        };
    };
    // Each case names the sheet row and tab, the step that answers the dialog the switch opened,
    // and the ProgramFx flag that says whether that effect is on.
    const struct {
        const char* name;
        const char* row;
        FxTab tab;
        Step answer;
        std::function<bool(const ProgramFx&)> isOn;
    } cases[] = {
        {"scoreboard cancelled", "Scoreboard", FxTab::graphics, pressing("scoreboardCancel"),
         [](const ProgramFx& fx) { return fx.scoreboardEnabled; }},
        {"scoreboard not shown", "Scoreboard", FxTab::graphics, untick("scoreboardShow", "scoreboardOk"),
         [](const ProgramFx& fx) { return fx.scoreboardEnabled; }},
        {"ticker of blanks", "News ticker", FxTab::branding, typing("   "),
         [](const ProgramFx& fx) { return fx.tickerEnabled; }},
        {"ticker cancelled", "News ticker", FxTab::branding, pressing("fxTextCancel"),
         [](const ProgramFx& fx) { return fx.tickerEnabled; }},
        {"social cancelled", "TikTok layout", FxTab::output, pressing("tiktokCancel"),
         [](const ProgramFx& fx) { return fx.tiktokEnabled; }},
        {"social not shown", "TikTok layout", FxTab::output, untick("tiktokShow", "tiktokOk"),
         [](const ProgramFx& fx) { return fx.tiktokEnabled; }},
        {"standby cancelled", "Standby screen", FxTab::graphics, pressing("countdownCancel"),
         [](const ProgramFx& fx) { return fx.standbyEnabled; }},
        // The switch can show "on" too.
        {"ticker with text", "News ticker", FxTab::branding, typing("Doors open at eight"),
         [](const ProgramFx& fx) { return fx.tickerEnabled; }},
    };
    // Every case asserts its row's switch starts off, so the ticker case that turns the ticker on
    // must stay last, after the other two ticker cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.showTab(c.tab);
        // The switch is fetched again after answering, and state, drawing and the row's active
        // flag are all held against the program's flag.
        ToggleSwitch* before = rowSwitch(rig, c.row);
        ASSERT_NE(before, nullptr);
        ASSERT_FALSE(before->isChecked());
        before->click();
        c.answer(rig);
        ToggleSwitch* after = rowSwitch(rig, c.row);
        ASSERT_NE(after, nullptr);
        const bool isOn = c.isOn(rig.fx());
        EXPECT_EQ(after->isChecked(), isOn);
        EXPECT_EQ(drawsOn(after), isOn);
        EXPECT_EQ(app::testing::sheetRow(rig.toolbar, QString::fromUtf8(c.row))->isActive(), isOn);
        // Spaces become underscores, so "scoreboard cancelled" is saved as
        // effects/switch_scoreboard_cancelled.png.
        shoot(rig, QStringLiteral("switch_%1").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
    }
    // The last case is the only one here that can leave an effect on, so this confirms the ticker
    // really ended up on.
    EXPECT_TRUE(rig.fx().tickerEnabled);
}

// The scoreboard's editor starts with "Show on program" ticked when its switch opened it, and
// with the scoreboard's own state when its row, its switch's neighbours or the On tab did.
TEST(FxSheetLayoutChild, DISABLED_ScoreboardEditorStartsAsOpened)
{
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(openConsole(rig, &failure)) << failure.toStdString();
    ASSERT_NE(rig.openSheet(), nullptr);
    const auto styleAndLogos = [](FxStudio& r) {
        r.showTab(FxTab::graphics);
        QPushButton* button = nullptr;
        // Among the graphics tab's fxActionSquare buttons, the one whose accessible name is "Style
        // & logos" is clicked; with several matches the last one found wins.
        for (auto* square : r.toolbar->groups()->findChildren<QPushButton*>(QStringLiteral("fxActionSquare"))) {
            if (square->accessibleName() == QStringLiteral("Style & logos"))
                button = square;
        }
        ASSERT_NE(button, nullptr);
        button->click();
    };
    // isOnBefore is the scoreboard flag set before opening; startsTicked is what the editor's show
    // switch must show and, after OK, what both the camera's effects and the saved effects must
    // hold.
    const struct {
        const char* name;
        bool isOnBefore;
        Step open;
        bool startsTicked;
    } cases[] = {
        {"switch turned on", false, fromSwitch("Scoreboard", FxTab::graphics), true},
        {"row while off", false, fromRow("Scoreboard", FxTab::graphics), false},
        {"row while on", true, fromRow("Scoreboard", FxTab::graphics), true},
        {"style and logos", true, styleAndLogos, true},
        {"on tab row", true, fromRow("A 0–0 B", FxTab::on), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the scoreboard flag changes, and the sheet is settled so the opener sees the new
        // state.
        rig.camera->setProgramFx(rig.fx().copyWith({.scoreboardEnabled = c.isOnBefore}));
        app::testing::settleSheet(rig.toolbar);
        c.open(rig);
        auto* dialog = rig.dialog<app::ScoreboardDialog>();
        ASSERT_NE(dialog, nullptr);
        auto* show = dialog->findChild<ToggleSwitch*>(QStringLiteral("scoreboardShow"));
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->isChecked(), c.startsTicked);
        shoot(rig, QStringLiteral("scoreboard_editor_%1").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
        ASSERT_TRUE(rig.press("scoreboardOk"));
        pumpEvents(300);
        EXPECT_EQ(rig.fx().scoreboardEnabled, c.startsTicked);
        // When nothing has been saved, a default ProgramFx is compared instead.
        EXPECT_EQ(FxStudio::savedFx().value_or(ProgramFx()).scoreboardEnabled, c.startsTicked);
    }
    // The last case leaves the scoreboard on, so its switch on the graphics tab must show on in
    // state and in drawing.
    rig.showTab(FxTab::graphics);
    ToggleSwitch* toggle = rowSwitch(rig, "Scoreboard");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(drawsOn(toggle));
}

// Every view of the tab inside the sheet's list, its right edge included.
QStringList viewsOutside(const app::FxToolbar* toolbar)
{
    const auto* area = toolbar->findChild<QScrollArea*>(QStringLiteral("fxGroupsArea"));
    // Only the horizontal edges are compared against the viewport; QRect::right() is left plus
    // width minus one, so with a viewport 300 wide a view at x 10 and 291 wide has right 300 and
    // is reported.
    const QRect shown = area->viewport()->rect();
    QStringList outside;
    for (QWidget* view : toolbar->groups()->findChildren<QWidget*>()) {
        // Views hidden within the groups widget are skipped, even when their geometry lies
        // outside.
        if (!view->isVisibleTo(toolbar->groups()))
            continue;
        const QRect placed(view->mapTo(area->viewport(), QPoint()), view->size());
        if (placed.left() < shown.left() || placed.right() > shown.right())
            outside << view->objectName() + QLatin1Char(' ') + view->accessibleName().left(12);
    }
    return outside;
}

QString shownText(QWidget* view)
{
    // Elided labels and chips are tried before plain buttons; any other widget yields an empty
    // string, which carrying uses to pass over containers.
    if (auto* label = qobject_cast<app::ElidedLabel*>(view))
        return label->text();
    if (auto* chip = qobject_cast<app::FxChip*>(view))
        return chip->shownLabel();
    if (auto* button = qobject_cast<QAbstractButton*>(view))
        return button->text();
    return {};
}

// The control that carries the user's text, by its whole text: a button, a chip or a one-line text.
QWidget* carrying(const app::FxToolbar* toolbar, const QString& whole)
{
    for (QWidget* view : toolbar->groups()->findChildren<QWidget*>()) {
        // The first visible widget, in findChildren order, whose accessible name is the whole text
        // and that shows some text is returned; nullptr when none matches.
        if (view->accessibleName() == whole && view->isVisible() && !shownText(view).isEmpty())
            return view;
    }
    return nullptr;
}

// Whether the pointer resting on the control tells its whole text: a cut one-line text shows it
// as its tooltip, buttons and chips carry it in theirs.
bool tellsWhole(QWidget* control, const QString& whole)
{
    if (auto* label = qobject_cast<app::ElidedLabel*>(control))
        return label->isElided() && label->fullText() == whole;
    return control->toolTip().contains(whole);
}

// Long texts from the user: what carries them is cut with "…" and tells the whole text in its
// tooltip, and nothing of the tab reaches past the sheet.
TEST(FxSheetLayoutChild, DISABLED_LongTextsStayInsideTheSheet)
{
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(openConsole(rig, &failure)) << failure.toStdString();
    ASSERT_NE(rig.openSheet(), nullptr);
    // Both names are 80 characters long, with the letter A or B telling the two teams apart.
    const QString teamA = longName(QLatin1Char('A'));
    const QString teamB = longName(QLatin1Char('B'));
    const std::string wide = teamA.toStdString();
    app::ProgramLowerThird lowerThird;
    lowerThird.id = "long";
    // The lower third's title is the same long text, so its expected whole text is teamA.
    lowerThird.title = wide;
    const struct {
        const char* name;
        FxTab tab;
        ProgramFxChanges changes;
        QString whole;
    } cases[] = {
        {"team A", FxTab::graphics, {.scoreboardEnabled = true, .teamAName = wide, .teamBName = "B"},
         QStringLiteral("+1 ") + teamA},
        {"team B", FxTab::graphics, {.scoreboardEnabled = true, .teamAName = "A", .teamBName = teamB.toStdString()},
         QStringLiteral("+1 ") + teamB},
        {"scoreboard line", FxTab::graphics, {.scoreboardEnabled = true, .teamAName = wide, .teamBName = "B"},
         teamA + QStringLiteral(" 0–0 B")},
        {"custom slate", FxTab::graphics, {.slate = app::ProgramSlate::custom, .slateText = wide}, teamA},
        {"ticker", FxTab::branding, {.tickerEnabled = true, .tickerText = wide}, teamA},
        {"lower third", FxTab::branding, {.lowerThirds = std::vector{lowerThird}}, teamA},
        {"on tab", FxTab::on, {.scoreboardEnabled = true, .teamAName = wide, .teamBName = "B"},
         teamA + QStringLiteral(" 0–0 B")},
    };
    // Every case applies its changes to the starting effects, so no case inherits another's long
    // text.
    const ProgramFx plain = rig.fx();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.camera->setProgramFx(plain.copyWith(c.changes));
        rig.showTab(c.tab);
        pumpEvents(200);
        QWidget* control = carrying(rig.toolbar, c.whole);
        ASSERT_NE(control, nullptr);
        const QString shown = shownText(control);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
        // Besides ending in "…", the shown text must be shorter than the whole, so an 83-character
        // "+1 " name must show fewer than 83 characters.
        EXPECT_LT(shown.size(), c.whole.size());
        EXPECT_TRUE(tellsWhole(control, c.whole)) << control->toolTip().toStdString();
        const QStringList outside = viewsOutside(rig.toolbar);
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(", ")).toStdString();
        const QWidget* panel = rig.toolbar->parentWidget();
        // The sheet's panel must fit the window's width and start at or right of its left edge.
        EXPECT_LE(panel->width(), rig.studio.window.width());
        EXPECT_GE(panel->mapTo(&rig.studio.window, QPoint()).x(), 0);
        shoot(rig, QStringLiteral("long_%1").arg(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
    }
}

// The tab row's place on the screen, and where each tab's pill is.
struct TabRowPlace {
    // top is the global y of the last pill found; pills pairs each found tab with the global
    // centre of its pill.
    int top = 0;
    std::vector<std::pair<FxTab, QPoint>> pills;
};

TabRowPlace tabRowPlace(const FxStudio& rig)
{
    TabRowPlace place;
    for (FxTab tab : app::kFxTabs) {
        const app::FxTabPill* pill = app::testing::sheetTab(rig.toolbar, app::tabLabel(tab));
        // Tabs without a pill are skipped, so callers compare the count of pills with kFxTabs.
        if (!pill)
            continue;
        const QPoint centre = pill->mapToGlobal(pill->rect().center());
        place.pills.emplace_back(tab, centre);
        place.top = pill->mapToGlobal(QPoint()).y();
    }
    return place;
}

// The pointer stays where the tabs were: clicking through every tab with the X server's own
// clicks keeps the sheet open and the tab row in place, whatever the tabs hold.
TEST(FxSheetLayoutChild, DISABLED_TabRowStaysUnderThePointer)
{
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(openConsole(rig, &failure)) << failure.toStdString();
    // click sends real pointer clicks through this X display at global points.
    const QString display = qEnvironmentVariable("DISPLAY");
    std::vector<app::ProgramLowerThird> lowerThirds;
    // Six lower thirds, of which indices 0, 2 and 4 are shown.
    for (int index = 0; index < 6; ++index) {
        app::ProgramLowerThird item;
        item.id = "bar-" + std::to_string(index);
        item.title = "Guest " + std::to_string(index);
        item.shown = index % 2 == 0;
        lowerThirds.push_back(item);
    }
    const struct {
        const char* name;
        ProgramFxChanges changes;
    } looks[] = {
        {"nothing on air", {}},
        {"a busy branding tab", {.lowerThirds = lowerThirds, .logoEnabled = true, .tickerEnabled = true}},
        {"a busy graphics tab", {.scoreboardEnabled = true, .clockMode = app::ProgramClockMode::clock}},
    };
    const ProgramFx plain = rig.fx();
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        rig.camera->setProgramFx(plain.copyWith(look.changes));
        ASSERT_NE(rig.openSheet(), nullptr);
        pumpEvents(200);
        const TabRowPlace start = tabRowPlace(rig);
        ASSERT_EQ(start.pills.size(), app::kFxTabs.size());
        const QWidget* panel = rig.toolbar->parentWidget();
        EXPECT_GE(panel->mapTo(&rig.studio.window, QPoint()).y(), 0);
        // Graphics is visited twice, the second time after branding; each click aims at the pill
        // centre measured when the sheet opened, not measured again, so a row that moved would
        // take later clicks elsewhere.
        for (FxTab tab : {FxTab::on, FxTab::graphics, FxTab::look, FxTab::output, FxTab::branding, FxTab::graphics}) {
            const auto pill = std::find_if(start.pills.begin(), start.pills.end(),
                                           [tab](const auto& entry) { return entry.first == tab; });
            ASSERT_TRUE(click(display, pill->second));
            pumpEvents(100);
            app::testing::settleSheet(rig.toolbar);
            // A null toolbar pointer means the sheet closed under the click.
            ASSERT_FALSE(rig.toolbar.isNull()) << "the click on " << app::tabLabel(tab).toStdString()
                                               << " closed the sheet";
            EXPECT_EQ(rig.toolbar->tab(), tab);
            EXPECT_EQ(tabRowPlace(rig).top, start.top) << app::tabLabel(tab).toStdString();
        }
        shoot(rig, QStringLiteral("tabs_%1").arg(QString::fromLatin1(look.name).replace(QLatin1Char(' '), QLatin1Char('_'))));
        // The sheet is closed so the next look opens it afresh with its own effects.
        rig.closeSheet();
    }
}

// A tab pill that has the keyboard focus draws a ring, and the focus stays on the tab it chose.
TEST(FxSheetLayoutChild, DISABLED_TabsShowTheirFocus)
{
    FxStudio rig;
    QString failure;
    ASSERT_TRUE(openConsole(rig, &failure)) << failure.toStdString();
    ASSERT_NE(rig.openSheet(), nullptr);
    rig.studio.window.activateWindow();
    // The focus checks below wait on the window being active.
    ASSERT_TRUE(waitUntil([&]() { return rig.studio.window.isActiveWindow(); }));
    app::FxTabPill* look = app::testing::sheetTab(rig.toolbar, QStringLiteral("Look"));
    ASSERT_NE(look, nullptr);
    // As the window draws it: the pill over the sheet's dark panel.
    const auto drawn = [&](QWidget* pill) {
        // The pill is grabbed through the window rather than by itself, so the sheet panel behind
        // it is part of the image.
        return rig.studio.window.grab(QRect(pill->mapTo(&rig.studio.window, QPoint()), pill->size())).toImage();
    };
    const QImage plain = drawn(look);
    look->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&]() { return look->hasFocus(); }));
    const QImage focused = drawn(look);
    // The ring runs round the pill: its left edge at mid-height changes.
    const int middle = plain.height() / 2;
    // Column 1 at mid-height lies on the pill's left edge, where the ring is drawn.
    EXPECT_NE(plain.pixelColor(1, middle), focused.pixelColor(1, middle));
    shoot(rig, QStringLiteral("tab_focus"));

    // Space chooses the tab; the rebuilt row keeps the focus on it.
    app::testing::pressKey(look, Qt::Key_Space, QStringLiteral(" "));
    app::testing::settleSheet(rig.toolbar);
    EXPECT_EQ(rig.toolbar->tab(), FxTab::look);
    app::FxTabPill* chosen = nullptr;
    // The pill is looked up again, since the row is rebuilt after the tab is chosen.
    ASSERT_TRUE(waitUntil([&]() { return (chosen = app::testing::sheetTab(rig.toolbar, QStringLiteral("Look"))); }));
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_TRUE(waitUntil([&]() { return chosen->hasFocus(); }));
}

class FxSheetLayoutStudio : public ::testing::TestWithParam<const char*> {};

TEST_P(FxSheetLayoutStudio, RunsInTheStudio)
{
    // Each child gets its own temporary home, removed when this test ends.
    QTemporaryDir home;
    QString output;
    // The filter names one disabled child test, and a zero exit code is required.
    EXPECT_EQ(runChildTest({.filter = QStringLiteral("FxSheetLayoutChild.DISABLED_%1").arg(QString::fromLatin1(GetParam())),
                            .home = home.path(),
                            .language = QStringLiteral("en")},
                           &output),
              0)
        << output.toStdString();
    // Requiring exactly one passed test means a filter that matches nothing, which gtest also
    // reports with exit code zero, still fails.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Each value must match the suffix of a DISABLED_ child test above for the filter to find it.
INSTANTIATE_TEST_SUITE_P(Scenarios, FxSheetLayoutStudio,
                         ::testing::Values("SwitchesShowTheProgram", "ScoreboardEditorStartsAsOpened",
                                           "LongTextsStayInsideTheSheet",
                                           "TabRowStaysUnderThePointer", "TabsShowTheirFocus"));

}  // namespace
}  // namespace vlm::test
