/*
 * Checks that every pressable control on each shell destination, and on several pages shown alone,
 * either shows words or has an accessible name and a tooltip and is at least 32 px on each side.
 * isButtonLike decides what counts as a control, showsWords decides whether it speaks for itself,
 * and silentControls walks a widget tree and lists each remaining control with what it lacks,
 * named by describe. The fixture fills the view models with sample content once so that row, chip
 * and player controls appear, then navigates destinations like the shell tests do. A disabled test
 * grabs screenshots of tooltips and prints each one; the last test runs it in a child process and
 * checks the printed lines.
 */
#include "app/widget_lookup.h"
#include "shell_fixture.h"
#include "support/child_test_run.h"
#include "support/finish_task.h"
#include "views/screens/dj/dj_mode_screen.h"
#include "views/screens/settings/desktop_support_check_screen.h"
#include "views/screens/playlist/playlist_card.h"
#include "views/shell/desktop_nav_item.h"
#include "views/start/recorder_page.h"
#include "views/start/role_select_screen.h"
#include "views/shell/desktop_navigation_pane.h"
#include "views/shell/rail_reveal_handle.h"
#include "views/shell/screen_switcher.h"
#include "views/widgets/pressable_surface.h"
#include "views/widgets/search_field.h"
#include "views/widgets/tap_target.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "viewmodels/sound_pad_view_model.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolTip>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace vlm::app::testing {
namespace {

using vlm::test::pumpEvents;
using vlm::test::waitUntil;

// Both width and height must reach this; a control short on either side is reported.
constexpr int kSmallestHitSide = 32;

// What a person can press: buttons, tap targets, and painted surfaces that take a click
// (they show the pointing hand). A widget that lets clicks pass through is no control.
bool isButtonLike(const QWidget* widget)
{
    // Checked first, so even a real button that lets clicks pass through is not counted.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    // WA_SetCursor is set only when the widget set its own cursor, so a pointing hand inherited
    // from a parent does not make a widget a control.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const TapTarget*>(widget) != nullptr ||
           qobject_cast<const PressableSurface*>(widget) != nullptr ||
           (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor);
}

bool hasWords(const QString& text)
{
    // Any letter in any script counts; a text made only of digits or symbols, such as "+" or "2",
    // does not.
    return std::any_of(text.begin(), text.end(), [](QChar character) { return character.isLetter(); });
}

// A button's own text (unless it shows only its icon), a label's, or a label's shown inside
// it; a number or a symbol says nothing.
bool showsWords(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        // A tool button that shows only a non-null icon has its text ignored even if set. With a
        // null icon, the icon-only style does not hide the text.
        const bool iconOnly = tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
        if (!iconOnly && hasWords(button->text()))
            return true;
    }
    if (const auto* label = qobject_cast<const QLabel*>(control); label && hasWords(label->text()))
        return true;
    // Labels nested inside the control count only while visible relative to it, so a hidden
    // caption does not excuse a control.
    const QList<QLabel*> labels = control->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [control](const QLabel* label) { return label->isVisibleTo(control) && hasWords(label->text()); });
}

QString describe(const QWidget* widget)
{
    QStringList chain;
    // Collects at most four names from the widget upward, outermost first, and uses the class name
    // where there is no object name; the result reads like "a/b/c/d".
    for (const QWidget* at = widget; at != nullptr && chain.size() < 4; at = at->parentWidget())
        chain.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : at->objectName());
    return chain.join(QLatin1Char('/'));
}

// What assistive technology reads out for it.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // A widget with no accessible interface yields an empty name, which counts as having none.
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Every shown control under root that shows no words, with what it lacks.
QStringList silentControls(const QWidget* root)
{
    QStringList faults;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // isVisibleTo(root) skips controls hidden inside root, so pages can be walked even before
        // the root's window is exposed.
        if (!widget->isVisibleTo(root) || !isButtonLike(widget) || showsWords(widget))
            continue;
        QStringList lacks;
        if (accessibleName(widget).trimmed().isEmpty())
            lacks << QStringLiteral("no accessible name");
        if (widget->toolTip().trimmed().isEmpty())
            lacks << QStringLiteral("no tooltip");
        // A 40 by 24 control would be listed with "40 x 24 px".
        if (widget->width() < kSmallestHitSide || widget->height() < kSmallestHitSide)
            lacks << QStringLiteral("%1 x %2 px").arg(widget->width()).arg(widget->height());
        // A control that has a name, a tooltip and the minimum size is not reported.
        if (!lacks.isEmpty())
            faults << describe(widget) + QStringLiteral(": ") + lacks.join(QStringLiteral(", "));
    }
    return faults;
}

class IconOnlyControlsTest : public ShellFixture {
protected:
    // Content on every screen, so that the controls of rows, chips and players show too.
    void fillScreens()
    {
        // Runs its body only once per fixture instance, so later cases reuse the content rather
        // than adding a second playlist, channel or set of pads.
        if (filled_)
            return;
        filled_ = true;
        const std::vector<AudioTrack> tracks{
            {QStringLiteral("t1"), QStringLiteral("Opening"), QStringLiteral("Band"), QStringLiteral("/music/opening.mp3"), 180.0, 0.0},
            {QStringLiteral("t2"), QStringLiteral("Closing"), QString(), QStringLiteral("/music/closing.mp3"), 200.0, 0.0}};
        auto& library = providers.read<PlaylistLibraryViewModel>();
        library.addTracksToPlaylist(library.createPlaylist(QStringLiteral("Show")), tracks);
        auto& audioModel = providers.read<AudioViewModel>();
        AudioState queue = audioModel.state();
        queue.playlist = tracks;
        queue.isPlaying = true;
        audioModel.setState(queue);

        // A failed ASSERT here returns only from fillScreens.
        ASSERT_TRUE(broadcast().addChannel(QStringLiteral("Main stream")).has_value());

        auto& padModel = providers.read<SoundPadViewModel>();
        // The pads finish loading before their state is read, so pads[0] and pads[1] index the
        // loaded pad list.
        vlm::test::finish(padModel.waitUntilLoaded());
        SoundPadVmState pads = padModel.state();
        pads.pads[0].filePath = QStringLiteral("/sounds/horn.wav");
        pads.pads[0].label = QStringLiteral("Horn");
        pads.pads[1].filePath = QStringLiteral("/sounds/bed.wav");
        pads.pads[1].label = QStringLiteral("Bed");
        pads.pads[1].isLooping = true;
        // Marking pad 0 as playing gives the playing-count control something to show; the tooltip
        // test expects it to read one pad playing.
        pads.playingIndices = {0};
        padModel.setState(pads);

        auto& recordingModel = providers.read<RecordingViewModel>();
        RecordingVmState recordings = recordingModel.state();
        recordings.files = {{"/recordings/show.wav", "show.wav", 48000, 1700000000000}};
        recordingModel.setState(recordings);
        pumpEvents(30);
    }

    // Same as the shell test's navigation, with an extra 30 ms pump so the new screen's content is
    // laid out before the walk.
    void choose(NavId id)
    {
        if (shell->pane() == nullptr) {
            clickWidget(shell->revealHandle());
            ASSERT_TRUE(waitUntil([&]() { return shell->pane() != nullptr && shell->pane()->isVisible(); }));
        }
        clickWidget(shell->pane()->item(id));
        waitUntil([&]() { return !shell->findChild<ScreenSwitcher*>()->isFading(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pumpEvents(30);
    }

    bool filled_ = false;

    // The shell's silent controls; the walk means nothing unless the named control is among
    // those walked, so its absence is a fault too.
    QStringList silentControlsOfShellShowing(const char* objectName)
    {
        // Adds a fault when the named control is not visible, so a walk that never reached it
        // cannot pass empty.
        QStringList faults = silentControls(shell.get());
        if (visibleChild<QWidget>(shell.get(), QString::fromLatin1(objectName)) == nullptr)
            faults << QStringLiteral("%1 is not shown").arg(QString::fromLatin1(objectName));
        return faults;
    }

    // A page shown on its own, as the studio pushes it.
    QStringList silentControlsOfPage(QWidget* page, QSize size)
    {
        // The page belongs to the caller's stack frame and is walked on its own, outside the
        // shell.
        page->resize(size);
        page->show();
        waitUntil([&]() { return page->isVisible(); });
        pumpEvents(30);
        return silentControls(page);
    }
};

TEST_F(IconOnlyControlsTest, EveryControlThatShowsNoWordsIsNamedAndBigEnoughToHit)
{
    struct Case {
        const char* screen;
        std::function<QStringList()> walk;
    };
    // Builds a case walk that makes a shell at the given width, fills content, and navigates
    // unless the destination is live, which the shell starts on.
    const auto destination = [this](NavId id, int width) {
        return [this, id, width]() {
            makeShell(width, 900);
            fillScreens();
            if (id != NavId::live)
                choose(id);
            return silentControls(shell.get());
        };
    };
    const Case cases[] = {
        {"live console with the handle", destination(NavId::live, 1280)},
        {"live console with the pane revealed",
         [this]() {
             // This case fills no content; it needs only the revealed pane and requires its hide
             // button to be shown.
             makeShell(1280, 900);
             clickWidget(shell->revealHandle());
             waitUntil([&]() { return shell->pane() != nullptr && shell->pane()->isVisible(); });
             return silentControlsOfShellShowing("paneCollapse");
         }},
        {"playlist with the expanded pane", destination(NavId::playlist, 1280)},
        {"playlist with the compact pane", destination(NavId::playlist, 900)},
        {"playlist with a playlist open and searched",
         [this]() {
             makeShell(1280, 900);
             fillScreens();
             choose(NavId::playlist);
             auto* card = shell->findChild<PlaylistCard*>();
             // A missing card becomes a reported fault instead of a null dereference.
             if (card == nullptr)
                 return QStringList{QStringLiteral("no playlist card")};
             clickWidget(card);
             pumpEvents(30);
             for (SearchField* search : shell->findChildren<SearchField*>()) {
                 search->setText(QStringLiteral("o"));
                 // The edit signal is emitted by hand so handlers listening for edits run as they
                 // would on typing.
                 emit search->textEdited(search->text());
             }
             pumpEvents(30);
             return silentControlsOfShellShowing("addSongsButton");
         }},
        {"radio", destination(NavId::radio, 1280)},
        {"effects", destination(NavId::effects, 1280)},
        {"sound pads", destination(NavId::soundPads, 1280)},
        {"recordings", destination(NavId::record, 1280)},
        {"settings", destination(NavId::settings, 1280)},
        {"support check",
         [this]() {
             DesktopSupportProber::Sources sources;
             // The audio status source answers at once with nullopt and false, so the page can
             // finish its probe without real audio.
             sources.audioStatus = [](DesktopSupportProber::AudioStatusReply reply) { reply(std::nullopt, false); };
             DesktopSupportCheckScreen page(sources);
             return silentControlsOfPage(&page, QSize(900, 900));
         }},
        {"role choice",
         [this]() {
             RoleSelectScreen page(providers);
             return silentControlsOfPage(&page, QSize(1000, 800));
         }},
        {"recorder page",
         [this]() {
             RecorderPage page(providers, AppLocalizations::current());
             return silentControlsOfPage(&page, QSize(1000, 900));
         }},
        {"dj", [this]() {
             DjModeScreen page(providers);
             return silentControlsOfPage(&page, QSize(1280, 900));
         }},
    };
    // Every case runs even if an earlier one failed, and each case's faults are printed one per
    // line under its screen name.
    for (const Case& test : cases) {
        const QStringList faults = test.walk();
        EXPECT_TRUE(faults.isEmpty()) << test.screen << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

// Run in a child on its own X server: a tooltip is a window of its own, so only a picture of
// the screen shows it.
TEST_F(IconOnlyControlsTest, DISABLED_ShowTooltips)
{
    // Each shot scrolls its control into view with margins of 50 and 150 px and shows the tooltip
    // at the control's bottom centre. It grabs the whole screen, because the tooltip is its own
    // window, and prints "name: tooltip, W x H px" for the parent test to read.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/faults");
    ASSERT_TRUE(QDir().mkpath(folder));
    makeShell(1280, 900);
    fillScreens();
    struct Shot {
        NavId destination;
        const char* control;
    };
    const Shot shots[] = {{NavId::live, "railRevealHandle"},   {NavId::radio, "deckStopAll"},
                          {NavId::radio, "channelMenuButton"}, {NavId::radio, "micMuteButton"},
                          {NavId::soundPads, "playingStat"},   {NavId::record, "recordingMenu"}};
    for (const Shot& shot : shots) {
        if (shot.destination != NavId::live && shell->selected() != shot.destination)
            choose(shot.destination);
        QWidget* control = visibleChild<QWidget>(shell.get(), QString::fromLatin1(shot.control));
        ASSERT_NE(control, nullptr) << shot.control;
        for (QWidget* at = control->parentWidget(); at != nullptr; at = at->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(at))
                scroll->ensureWidgetVisible(control, 50, 150);
        }
        pumpEvents(50);
        QToolTip::showText(control->mapToGlobal(QPoint(control->width() / 2, control->height())), control->toolTip(),
                           control);
        pumpEvents(300);
        ASSERT_TRUE(shell->screen()->grabWindow(0).save(folder + QStringLiteral("/tooltip_%1.png").arg(QLatin1String(shot.control))));
        std::printf("%s: %s, %d x %d px\n", shot.control, qPrintable(control->toolTip()), control->width(), control->height());
        QToolTip::hideText();
    }
}

// Runs the disabled tooltip test by its filter in a child process with a temporary home and
// English. It requires exit code 0 and each expected "name: tooltip" text somewhere in the child's
// output.
TEST(IconOnlyControlsScreenshots, TooltipsShowOverTheControlsOnAnXServer)
{
    QTemporaryDir home;
    QString output;
    const int code = vlm::test::runChildTest(
        {.filter = QStringLiteral("IconOnlyControlsTest.DISABLED_ShowTooltips"), .home = home.path(), .language = QStringLiteral("en")},
        &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    for (const char* expected : {"railRevealHandle: Show menu", "deckStopAll: Stop all", "channelMenuButton: Channel actions",
                                 "micMuteButton: Mute mic", "playingStat: Pads playing: 1",
                                 "recordingMenu: Recording actions"})
        EXPECT_TRUE(output.contains(QString::fromLatin1(expected))) << expected << "\n" << output.toStdString();
}

}  // namespace
}  // namespace vlm::app::testing
