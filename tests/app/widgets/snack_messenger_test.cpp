/*
 * Tests SnackMessenger, the per-window queue of snack bars, and the SnackBar it shows. Messages
 * are built with kept and offer, then wrapped by Journal::record, whose callbacks log "action" and
 * "closed" lines so tests can compare the exact order in which callbacks ran. show queues a
 * message. showNow closes the shown one and takes its place, while interject shows over the
 * current one and lets it come back afterwards. Removing by id, clear, an owner's destruction or
 * the window's end take messages away, and the last two tests grab the window to check the bar's
 * geometry and the contrast of each tone.
 */
#include "views/widgets/overlay/snack_messenger.h"

#include "support/color_contrast.h"
#include "support/wait_until.h"
#include "theme/app_theme.h"
#include "views/widgets/overlay/overlay_layer.h"
#include "views/widgets/overlay/snack_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widget_input.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vlm::app {
namespace {

using test::pumpEvents;
using test::waitUntil;

// Each test window has a page label filling it, and the messenger is reached through that label.
struct MessengerWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel* page = new QLabel(QStringLiteral("page"), window.get());

    explicit MessengerWindow(QSize size = {800, 600})
    {
        window->resize(size);
        page->setGeometry(window->rect());
        window->show();
    }

    SnackMessenger* messenger() const { return SnackMessenger::of(page); }
};

// Returns an empty string both when there is no bar and when the current bar is hidden, so loops
// can stop on empty.
QString shownText(const SnackMessenger* messenger)
{
    const SnackBar* bar = messenger->currentBar();
    return bar && bar->isVisible() ? bar->text() : QString();
}

// A kept message stays until it is removed, so no timer can disturb the order a test checks.
SnackMessage kept(const QString& text)
{
    SnackMessage message;
    message.text = text;
    message.isKept = true;
    return message;
}

// The action label is what makes the bar show an action button.
SnackMessage offer(const QString& text, const QString& actionLabel)
{
    SnackMessage message = kept(text);
    message.actionLabel = actionLabel;
    return message;
}

// What each message's callbacks did, in order.
struct Journal {
    std::vector<QString> lines;

    // The callbacks capture this, so the Journal must outlive every message it recorded; the tests
    // declare it before the window for that reason.
    SnackMessage record(SnackMessage message)
    {
        const QString text = message.text;
        // onAction is set only when there is a label, since a message without one has no button to
        // run it.
        if (!message.actionLabel.isEmpty())
            message.onAction = [this, text]() { lines.push_back(QStringLiteral("action ") + text); };
        message.onClosed = [this, text]() { lines.push_back(QStringLiteral("closed ") + text); };
        return message;
    }
};

TEST(SnackMessenger, OneMessengerPerWindowWhicheverWidgetAsks)
{
    MessengerWindow first;
    MessengerWindow second;
    auto* nested = new QWidget(first.page);
    EXPECT_EQ(SnackMessenger::of(nested), first.messenger());
    EXPECT_EQ(SnackMessenger::of(first.window.get()), first.messenger());
    EXPECT_NE(second.messenger(), first.messenger());
    // The messenger lives as a child of the window's overlay layer.
    EXPECT_EQ(first.messenger()->parent(), OverlayLayer::of(first.page));
}

TEST(SnackMessenger, ShowsOneAtATimeInTheOrderGivenAndShowNowJumpsTheQueue)
{
    MessengerWindow w;
    Journal journal;
    SnackMessenger* messenger = w.messenger();
    for (const char* text : {"A", "B", "C"})
        messenger->show(journal.record(kept(QString::fromLatin1(text))));
    EXPECT_EQ(shownText(messenger), QStringLiteral("A"));
    // Queued messages have no bar yet; only the shown one has.
    EXPECT_EQ(w.window->findChildren<SnackBar*>().size(), 1);

    // showNow closes A ("closed A" is the first line of the journal) and A never returns.
    messenger->showNow(journal.record(kept(QStringLiteral("Now"))));
    EXPECT_EQ(shownText(messenger), QStringLiteral("Now"));
    std::vector<QString> seen{shownText(messenger)};
    for (int step = 0; step < 3; ++step) {
        messenger->removeCurrent();
        seen.push_back(shownText(messenger));
    }
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("Now"), QStringLiteral("B"), QStringLiteral("C"), QString()}));
    // A removeCurrent with nothing shown must run no callback, so the journal still ends with
    // exactly four closings.
    messenger->removeCurrent();
    EXPECT_EQ(journal.lines, (std::vector<QString>{QStringLiteral("closed A"), QStringLiteral("closed Now"),
                                                   QStringLiteral("closed B"), QStringLiteral("closed C")}));
    // Bars go by deferred deletion, so those events are flushed before counting the bars left in
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window->findChildren<SnackBar*>().isEmpty());
    // With no bar left, the layer hides again.
    EXPECT_FALSE(OverlayLayer::of(w.page)->isVisible());
}

TEST(SnackMessenger, AnInterjectedMessageLetsTheCurrentOneComeBackUnclosed)
{
    MessengerWindow w;
    Journal journal;
    SnackMessenger* messenger = w.messenger();
    messenger->show(journal.record(offer(QStringLiteral("Removed"), QStringLiteral("Undo"))));
    messenger->show(journal.record(kept(QStringLiteral("queued"))));
    // interject shows at once but does not close "Removed", so the journal stays empty until the
    // toast is removed.
    const SnackMessenger::Id toast = messenger->interject(journal.record(kept(QStringLiteral("toast"))));
    EXPECT_EQ(shownText(messenger), QStringLiteral("toast"));
    EXPECT_TRUE(journal.lines.empty());
    messenger->remove(toast);
    ASSERT_EQ(shownText(messenger), QStringLiteral("Removed"));
    // The action runs before the close, and the bar then gives way to the queued message.
    messenger->currentBar()->actionButton()->click();
    EXPECT_EQ(shownText(messenger), QStringLiteral("queued"));
    EXPECT_EQ(journal.lines, (std::vector<QString>{QStringLiteral("closed toast"), QStringLiteral("action Removed"),
                                                   QStringLiteral("closed Removed")}));
}

TEST(SnackMessenger, TimedMessagesGoByThemselvesAndKeptOnesWait)
{
    struct Case {
        const char* name;
        bool isKept;
        const char* actionLabel;
        bool goesByItself;
    };
    const Case cases[] = {
        {"timed", false, "", true},
        {"timed with an action", false, "Undo", true},
        {"kept", true, "", false},
        {"kept with an action", true, "Undo", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        MessengerWindow w;
        Journal journal;
        SnackMessage message;
        message.text = QStringLiteral("first");
        message.actionLabel = QString::fromLatin1(entry.actionLabel);
        message.isKept = entry.isKept;
        // With a 1 ms duration a timed message goes almost at once, which a kept message must
        // ignore.
        message.durationMs = 1;
        w.messenger()->show(journal.record(message));
        w.messenger()->show(journal.record(kept(QStringLiteral("next"))));
        if (entry.goesByItself) {
            ASSERT_TRUE(waitUntil([&]() { return shownText(w.messenger()) == QStringLiteral("next"); }));
            EXPECT_EQ(journal.lines, std::vector<QString>{QStringLiteral("closed first")});
        } else {
            // 200 pump rounds give a 1 ms timer ample time, so a kept message still showing proves
            // its duration was ignored.
            pumpEvents(200);
            EXPECT_EQ(shownText(w.messenger()), QStringLiteral("first"));
            EXPECT_TRUE(journal.lines.empty());
        }
    }
}

TEST(SnackMessenger, TheActionRunsOnceAndTheNextMessageShows)
{
    MessengerWindow w;
    Journal journal;
    w.messenger()->show(journal.record(offer(QStringLiteral("Removed \"Two\""), QStringLiteral("Undo"))));
    w.messenger()->show(journal.record(kept(QStringLiteral("next"))));
    QPushButton* action = w.messenger()->currentBar()->actionButton();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Undo"));
    action->click();
    // The second click must add nothing: the action and the closing each run once.
    action->click();
    EXPECT_EQ(journal.lines,
              (std::vector<QString>{QStringLiteral("action Removed \"Two\""),
                                    QStringLiteral("closed Removed \"Two\"")}));
    EXPECT_EQ(shownText(w.messenger()), QStringLiteral("next"));
    // The next message has no action label, so its bar has no button.
    EXPECT_EQ(w.messenger()->currentBar()->actionButton(), nullptr);
}

TEST(SnackMessenger, AClickOnTheBarDismissesItWithoutItsAction)
{
    MessengerWindow w;
    Journal journal;
    w.messenger()->show(journal.record(offer(QStringLiteral("Camera found"), QStringLiteral("Pair"))));
    SnackBar* bar = w.messenger()->currentBar();
    // The click lands on the bar itself rather than its button: the message closes without running
    // onAction.
    testing::clickAt(bar, QPointF(8, bar->height() / 2.0));
    EXPECT_EQ(journal.lines, std::vector<QString>{QStringLiteral("closed Camera found")});
    // Nothing was queued, so no bar remains.
    EXPECT_EQ(w.messenger()->currentBar(), nullptr);
}

TEST(SnackMessenger, RemovingByIdTakesAShownOrQueuedMessageOnlyOnce)
{
    MessengerWindow w;
    Journal journal;
    SnackMessenger* messenger = w.messenger();
    const SnackMessenger::Id first = messenger->show(journal.record(kept(QStringLiteral("first"))));
    const SnackMessenger::Id queued = messenger->show(journal.record(kept(QStringLiteral("queued"))));
    messenger->show(journal.record(kept(QStringLiteral("last"))));
    messenger->remove(queued);
    // A second remove with the same id must not close the message twice.
    messenger->remove(queued);
    EXPECT_EQ(shownText(messenger), QStringLiteral("first"));
    messenger->remove(first);
    EXPECT_EQ(shownText(messenger), QStringLiteral("last"));
    // first is already gone, so removing it again must leave last showing.
    messenger->remove(first);
    EXPECT_EQ(shownText(messenger), QStringLiteral("last"));
    EXPECT_EQ(journal.lines, (std::vector<QString>{QStringLiteral("closed queued"), QStringLiteral("closed first")}));

    messenger->show(journal.record(kept(QStringLiteral("after"))));
    journal.lines.clear();
    // clear closes the shown message and then the queued one, in queue order.
    messenger->clear();
    EXPECT_EQ(shownText(messenger), QString());
    EXPECT_EQ(journal.lines, (std::vector<QString>{QStringLiteral("closed last"), QStringLiteral("closed after")}));
}

TEST(SnackMessenger, CallbacksThatShowMessagesKeepTheQueueOrder)
{
    MessengerWindow w;
    SnackMessenger* messenger = w.messenger();
    SnackMessage first = offer(QStringLiteral("first"), QStringLiteral("Go"));
    // Both callbacks call the messenger while it is still closing this message, so it has to
    // accept show and showNow from inside them.
    first.onAction = [messenger]() { messenger->show(kept(QStringLiteral("from the action"))); };
    first.onClosed = [messenger]() { messenger->showNow(kept(QStringLiteral("from closing"))); };
    messenger->show(first);
    messenger->show(kept(QStringLiteral("queued before")));
    // The click runs onAction, whose show lands after "queued before". Then onClosed runs, whose
    // showNow puts its message first.
    messenger->currentBar()->actionButton()->click();
    std::vector<QString> seen;
    while (!shownText(messenger).isEmpty()) {
        seen.push_back(shownText(messenger));
        messenger->removeCurrent();
    }
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("from closing"), QStringLiteral("queued before"),
                                          QStringLiteral("from the action")}));
}

TEST(SnackMessenger, AMessageGoesSilentlyWithItsOwner)
{
    MessengerWindow w;
    Journal journal;
    auto owner = std::make_unique<QObject>();
    SnackMessage owned = journal.record(kept(QStringLiteral("owned, shown")));
    owned.owner = owner.get();
    SnackMessage ownedQueued = journal.record(kept(QStringLiteral("owned, queued")));
    ownedQueued.owner = owner.get();
    w.messenger()->show(owned);
    w.messenger()->show(journal.record(kept(QStringLiteral("window's"))));
    w.messenger()->show(ownedQueued);
    // Both owned messages go without onClosed, and the shown one is replaced by the window's
    // message.
    owner.reset();
    EXPECT_EQ(shownText(w.messenger()), QStringLiteral("window's"));
    w.messenger()->removeCurrent();
    EXPECT_EQ(shownText(w.messenger()), QString());
    EXPECT_EQ(journal.lines, std::vector<QString>{QStringLiteral("closed window's")});
}

TEST(SnackMessenger, AWindowThatGoesWithQueuedMessagesRunsNoCallback)
{
    // The journal and the owner outlive the window, so any callback run during or after the
    // window's end would still be recorded.
    Journal journal;
    auto owner = std::make_unique<QObject>();
    {
        MessengerWindow w;
        for (const char* text : {"shown", "queued", "last"}) {
            SnackMessage message = journal.record(offer(QString::fromLatin1(text), QStringLiteral("Undo")));
            message.owner = owner.get();
            w.messenger()->show(message);
        }
        // A page that goes with its window, before the layer or after it.
        auto* page = new QWidget(w.window.get());
        SnackMessage pageMessage = journal.record(kept(QStringLiteral("page's")));
        pageMessage.owner = page;
        w.messenger()->show(pageMessage);
    }
    // Destroying the owner after its window is gone must not reach the messenger that went with
    // the window.
    owner.reset();
    // Pumping events lets anything deferred run before the journal is checked.
    pumpEvents(20);
    EXPECT_TRUE(journal.lines.empty());
}

TEST(SnackMessenger, TheBarStaysInsideTheWindowAsItResizes)
{
    MessengerWindow w({1200, 800});
    // Long enough to wrap in every size below.
    const QString text = QStringLiteral("Could not start recording. Check that the Recordings folder can be written and "
                                        "the microphone is free, then try again.");
    w.messenger()->show(offer(text, QStringLiteral("Open Settings")));
    SnackBar* bar = w.messenger()->currentBar();
    for (const QSize size : {QSize(1200, 800), QSize(900, 650), QSize(480, 400), QSize(320, 480), QSize(1600, 300)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        w.window->resize(size);
        // Nothing lays the page out, so it is resized by hand to follow the window.
        w.page->setGeometry(w.window->rect());
        // Lets the layer and the bar react to the resize before the geometry is read.
        QApplication::processEvents();
        const QRect box = bar->geometry();
        const int left = box.left();
        // QRect::right() is the last pixel column, hence width - 1. For example, width 1200 and a
        // bar spanning 100..1099 give 100 on each side.
        const int right = size.width() - 1 - box.right();
        EXPECT_GE(left, SnackBar::kSideMargin);
        // Centred to within 1 px, to allow for an odd leftover.
        EXPECT_LE(std::abs(left - right), 1);
        EXPECT_LE(box.width(), SnackBar::kMaxWidth);
        // The bottom margin is exact, and the top must keep at least the same gap, so a tall
        // wrapped bar still fits in a 300-high window.
        EXPECT_EQ(size.height() - 1 - box.bottom(), SnackBar::kBottomMargin);
        EXPECT_GE(box.top(), SnackBar::kBottomMargin);
        // The whole text fits: the bar is as tall as its wrapped text needs.
        auto* label = bar->findChild<QLabel*>(QStringLiteral("snackBarText"));
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        // Above the page, wherever the page is.
        QWidget* under = w.window->childAt(box.center());
        EXPECT_TRUE(under == bar || bar->isAncestorOf(under));
    }
}

// The colour furthest in contrast from the background among the pixels of a box.
double strongestContrast(const QImage& image, const QRect& box, QColor background)
{
    // 1.0 is the lowest possible ratio, that of a colour against itself.
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            best = std::max(best, vlm::test::contrastRatio(image.pixelColor(x, y), background));
    }
    return best;
}

TEST(SnackMessenger, EveryToneKeepsItsTextAndActionReadable)
{
    // The studio's button rules apply, as in the running studio.
    const QString formerSheet = qApp->styleSheet();
    // The theme sheet is applied for the whole loop and the former one is put back after it.
    qApp->setStyleSheet(AppTheme::styleSheet());
    for (const SnackTone tone : {SnackTone::neutral, SnackTone::error, SnackTone::warning, SnackTone::success}) {
        SCOPED_TRACE(static_cast<int>(tone));
        MessengerWindow w;
        SnackMessage message = offer(QStringLiteral("Couldn't open \"Lost Song\"."), QStringLiteral("Dismiss"));
        message.tone = tone;
        w.messenger()->show(message);
        SnackBar* bar = w.messenger()->currentBar();
        ASSERT_EQ(bar->tone(), tone);
        QApplication::processEvents();
        const QImage image = w.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box = bar->geometry();
        // The bar's fill colour is sampled 4 px in from its left edge, at mid height.
        const QColor fill = image.pixelColor(box.left() + 4, box.center().y());
        auto* label = bar->findChild<QLabel*>(QStringLiteral("snackBarText"));
        const QRect textBox(bar->mapTo(w.window.get(), label->geometry().topLeft()), label->size());
        const QRect actionBox(bar->mapTo(w.window.get(), bar->actionButton()->geometry().topLeft()),
                              bar->actionButton()->size());
        // 4.5 is the WCAG minimum contrast for normal text. The strongest pixel in each box is the
        // glyph ink.
        EXPECT_GE(strongestContrast(image, textBox, fill), 4.5);
        EXPECT_GE(strongestContrast(image, actionBox, fill), 4.5);
        // The action is a text button on the bar, not a filled pill of its own.
        EXPECT_EQ(image.pixelColor(actionBox.left() + 2, actionBox.center().y()), fill);
    }
    qApp->setStyleSheet(formerSheet);
}

}  // namespace
}  // namespace vlm::app
