/*
 * Renders the DJ screen once per language and saves a screenshot at each of three stages: empty
 * decks, the load sheet over a three-track queue, and both decks playing with cue points set. At
 * each stage it checks the text, the counts and which buttons are enabled. Each pass overrides the
 * active locale before start and stops at the end, so the second language starts from a fresh
 * screen. A Language entry holds the strings expected for one locale, and its tag names the
 * screenshots and the failure trace.
 */
#include "dj_render_rig.h"

#include "views/screens/dj/deck_buttons.h"
#include "views/screens/dj/hot_cue_pad.h"
#include "views/screens/dj/jog_wheel.h"
#include "views/screens/dj/mixer_strip.h"
#include "views/widgets/elided_label.h"

#include <QLabel>

namespace vlm::test {
namespace {

struct Language {
    QLocale locale;
    const char* tag;
    QString tapToLoad;
    QString loadTitle;
    QString queueHeader;
};

// Both queue headers end in 3 because three tracks are queued below.
const Language kLanguages[] = {
    {QLocale(QLocale::English), "en", QStringLiteral("Tap to load"), QStringLiteral("Load Deck A"),
     QStringLiteral("From Now Playing  ·  3")},
    {QLocale(QLocale::Thai), "th", QStringLiteral("แตะเพื่อโหลด"), QStringLiteral("โหลดเด็ค A"),
     QStringLiteral("จากคิวที่เล่นอยู่  ·  3")},
};

class DjScreenShots : public DjRenderRig {};

TEST_F(DjScreenShots, EmptyDecksPlayingDecksAndTheLoadSheetInBothLanguages)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.tag);
        // The override must come before start so that the screen is built in this locale.
        app::AppLocalizations::overrideActiveLocale(language.locale);
        start();
        const QString tag = QString::fromLatin1(language.tag);
        for (const QString& deck : {QStringLiteral("A"), QStringLiteral("B")}) {
            auto* panelOf = panel(deck);
            EXPECT_EQ(panelOf->titleLabel()->fullText(), language.tapToLoad);
            // With no track loaded, the transport and SYNC are disabled, while TAP stays usable so
            // a tempo can still be tapped.
            EXPECT_FALSE(panelOf->transport()->playButton()->isEnabled());
            EXPECT_FALSE(panelOf->transport()->restartButton()->isEnabled());
            EXPECT_FALSE(panelOf->transport()->skipNextButton()->isEnabled());
            EXPECT_EQ(panelOf->cuePad()->countText(), QStringLiteral("0/8"));
            EXPECT_TRUE(panelOf->tapButton()->isEnabled());
            EXPECT_FALSE(panelOf->syncButton()->isEnabled());
        }
        screenshot(QStringLiteral("empty_%1").arg(tag));

        // The third track has BPM 0.0 and an empty last argument, and its title is long enough to
        // test elision in the sheet's row. It also gives the sheet a queueRow2.
        queue({track(QStringLiteral("q1"), QStringLiteral("Sunrise Tone 440"), toneA, 124.0),
               track(QStringLiteral("q2"), QStringLiteral("Harbour Lights 660"), toneB, 126.0),
               track(QStringLiteral("q3"), QStringLiteral("A title long enough to be cut with an ellipsis in its row"),
                     toneA, 0.0, QString())});
        click(panel(QStringLiteral("A"))->loadButton());
        ASSERT_TRUE(waitUntil([&]() { return screen->loadSheet() != nullptr; }));
        auto* title = screen->loadSheet()->findChild<QLabel*>(QStringLiteral("loadSheetTitle"));
        auto* header = screen->loadSheet()->findChild<QLabel*>(QStringLiteral("queueHeader"));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(title->text(), language.loadTitle);
        EXPECT_EQ(header->text(), language.queueHeader);
        EXPECT_NE(screen->loadSheet()->findChild<QWidget*>(QStringLiteral("queueRow2")), nullptr);
        screenshot(QStringLiteral("load_sheet_%1").arg(tag));
        // Picking row 0 loads q1 (124 BPM) into deck A; loading a file can take a few seconds,
        // hence the 5 s wait.
        click(screen->loadSheet()->findChild<QWidget*>(QStringLiteral("queueRow0")));
        ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.track.has_value(); }, 5000));
        loadFromQueue(QStringLiteral("B"), 1);

        click(panel(QStringLiteral("A"))->transport()->playButton());
        click(panel(QStringLiteral("B"))->transport()->playButton());
        screen->mixer()->slider()->setValue(350);
        // Cues are added only after A has played past 2 s.
        ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.positionSec > 2.0; }, 5000));
        for (const QString& deck : {QStringLiteral("A"), QStringLiteral("B")}) {
            // Each click on the next free slot adds one cue. The wait confirms the count rose, and
            // the 400 ms pause spaces the cues apart in playback.
            for (int cue = 0; cue < 3; ++cue) {
                QWidget* add = panel(deck)->cuePad()->slotAt(cue);
                click(add);
                ASSERT_TRUE(waitUntil([&]() { return vm().state().deck(deck).cuePoints.size() == std::size_t(cue) + 1; }));
                pumpEvents(400);
            }
        }
        ASSERT_TRUE(waitUntil([&]() { return vm().state().deckA.positionSec > 4.0; }, 5000));
        EXPECT_EQ(panel(QStringLiteral("A"))->cuePad()->countText(), QStringLiteral("3/8"));
        // A is at 124 BPM and B at 126, so the mixer shows their gap, 126 − 124 = Δ 2.0 BPM.
        EXPECT_TRUE(panel(QStringLiteral("A"))->syncButton()->isEnabled());
        EXPECT_FALSE(panel(QStringLiteral("B"))->syncButton()->isEnabled());
        EXPECT_EQ(screen->mixer()->hint()->text(), QStringLiteral("Δ 2.0 BPM"));
        EXPECT_TRUE(panel(QStringLiteral("A"))->jogWheel()->isSpinning());
        screenshot(QStringLiteral("playing_%1").arg(tag));
        // The whole column, past the fold of a 720 px window.
        window->resize(1280, 1500);
        screenshot(QStringLiteral("playing_full_%1").arg(tag));
        stop();
    }
}

}  // namespace
}  // namespace vlm::test
