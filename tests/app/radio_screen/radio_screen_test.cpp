/*
 * Drives the radio broadcast screen through the shared fixture: tests add channels, open the
 * screen at a chosen size, act through clicks, keys, wheel turns and host events, then check
 * widgets, view-model state and the host methods recorded. The RadioScreenTest helpers find a
 * visible dialog by object name, answer it by button name, read the visible snack bar and send a
 * bare focus-out. Free helpers collect every user-visible text in a widget tree, check how a label
 * is cut, and deliver wheel events as the window system would. The tests cover secret masking,
 * go-live warnings, typing while meters publish state, clipboard paste, hint snack bars, card
 * order and music-card drawing.
 */
#include "app/radio_screen/radio_fixture.h"
#include "app/widget_input.h"
#include "app/widget_lookup.h"

#include "views/screens/radio/advanced_config_card.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/channel_list_card.h"
#include "views/screens/radio/channel_row.h"
#include "views/screens/radio/connection_status_card.h"
#include "views/screens/radio/go_live_button.h"
#include "views/screens/radio/levels_card.h"
#include "views/screens/radio/inline_stream_config_editor.h"
#include "views/widgets/int_field.h"
#include "views/screens/radio/logs_card.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/elided_label.h"
#include "views/screens/sound_pads/deck_chip.h"
#include "views/screens/sound_pads/sound_pad_deck.h"
#include "views/screens/playlist/music_card.h"
#include "views/widgets/overlay/snack_bar.h"
#include "views/widgets/level_slider.h"
#include "views/screens/playlist/playlist_screen.h"

#include <QAction>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

namespace vlm::app::testing {
namespace {

class RadioScreenTest : public RadioScreenFixture {
protected:
    // Looked up afresh on every call, so a waitUntil predicate built on it sees a dialog that
    // opens later and gets null once it closes.
    QDialog* openDialog(const QString& objectName) const { return visibleChild<QDialog>(screen.get(), objectName); }

    // Waits for the dialog and presses one of its buttons.
    void answer(const QString& dialogName, const QString& buttonName)
    {
        // A failed ASSERT in this void helper returns from the helper only; the calling test goes
        // on, so later checks in the caller may fail as a consequence.
        ASSERT_TRUE(test::waitUntil([&]() { return openDialog(dialogName) != nullptr; })) << dialogName.toStdString();
        // The dialog is found again rather than kept from the wait, since only the predicate's
        // result survives it.
        auto* button = openDialog(dialogName)->findChild<QPushButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        button->click();
        // Lets the dialog close and the answer's effects reach the state and the host before the
        // caller checks them.
        test::pumpEvents(30);
    }

    QString visibleSnackText() const { return visibleSnackBarText(screen.get()); }

    // Sent straight to the field without moving real focus, so the field runs its leave handling,
    // such as redrawing its text from the stored value, while the test keeps control of where
    // focus is.
    static void focusOut(QWidget* field)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &event);
    }
};

// Every text a user can see on the page: labels, field contents as drawn, buttons, actions,
// tooltips and titles; a field shows what it draws, bullets for hidden text. The key field
// is left to the caller.
QStringList visibleTexts(QWidget* root, const QWidget* keyField)
{
    QStringList texts;
    // findChildren searches all descendants, not just direct children; the root is appended so its
    // own tooltip, title and accessible name are read too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.append(root);
    for (QWidget* widget : widgets) {
        // Read for every widget whatever its type, since any widget can carry a tooltip or
        // accessible name that quotes an address.
        texts << widget->toolTip() << widget->windowTitle() << widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            texts << plain->toPlainText() << plain->placeholderText();
        // displayText is what the field draws, so a field in password mode yields mask characters
        // rather than its text; the key field is skipped so the caller can check it on its own
        // terms.
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && line != keyField)
            texts << line->displayText() << line->placeholderText();
        // Actions are read separately because a line edit's trailing actions, such as a reveal
        // toggle, carry their own text and tooltip.
        for (QAction* action : widget->actions())
            texts << action->text() << action->toolTip();
    }
    return texts;
}

// Puts two stream keys and an address password into every place the page can show them, then scans
// all visible text for them before and after the key is revealed.
TEST_F(RadioScreenTest, SecretsShowOnlyInTheRevealedKeyField)
{
    const QString key = QStringLiteral("sk_live_ABCDEFGH12345");
    const QString password = QStringLiteral("hunter2secret");
    const QString otherKey = QStringLiteral("sk_other_ZYXWVUTS9876");
    // Backup is added before Main so that Main, added last, is the channel the editor shows; the
    // key-field assertion below depends on that order.
    const QString second = addChannel(QStringLiteral("Backup"), QStringLiteral("http://bob:") + password + QStringLiteral("@example.org/live"), otherKey);
    const QString first = addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://alice:") + password + QStringLiteral("@127.0.0.1/live"), key);
    Q_UNUSED(second);
    auto& page = openScreen();
    // The advanced card and the expanded log show too; the host logs the address with the key.
    click(page.controlCard()->editor()->advancedChip());
    // A log line that quotes the full address with both the password and the key, as a host might
    // send it.
    sendBroadcastEvent({{"type", "log"}, {"timestampMs", std::int64_t{1700000000000}}, {"severity", "INFO"},
                        {"message", ("publishing to rtmp://alice:" + password + "@127.0.0.1/live/" + key).toStdString()}});
    test::pumpEvents(20);
    // Expanded so the log's rows are built and their text is part of the scan.
    page.logsCard()->toggleExpanded();
    // Going live with the second channel's plain-http address raises a hint quoting that address.
    click(page.controlCard()->goLiveButton());
    ASSERT_TRUE(test::waitUntil([&]() { return !visibleSnackText().isEmpty(); }));

    SyncedLineEdit* keyField = page.controlCard()->editor()->keyField();
    ASSERT_EQ(keyField->text(), key);
    // These ASSERTs make sure the status text, the log rows and the key field are actually
    // populated, so the scan below cannot pass just because the texts were empty.
    ASSERT_FALSE(page.channelList()->rowFor(first)->statusText().isEmpty());
    ASSERT_FALSE(page.logsCard()->rows().empty());
    for (const QString& text : visibleTexts(&page, keyField)) {
        EXPECT_FALSE(text.contains(key)) << text.toStdString();
        EXPECT_FALSE(text.contains(otherKey)) << text.toStdString();
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
    }
    // The key field itself must draw only its mask before the reveal action is triggered.
    EXPECT_FALSE(keyField->displayText().contains(key));

    page.controlCard()->editor()->revealAction()->trigger();
    EXPECT_EQ(keyField->displayText(), key);
    // Revealing shows the address's password too, in its own field only.
    EXPECT_TRUE(page.controlCard()->editor()->serverField()->displayText().contains(password));
    // Only the key is checked after revealing, because the server field now legitimately shows the
    // password.
    for (const QString& text : visibleTexts(&page, keyField))
        EXPECT_FALSE(text.contains(key)) << text.toStdString();
}

// Cut only with "…", never by its box, and then whole in its tooltip.
void expectElidedWhenCut(const ElidedLabel* label, const QString& whole)
{
    // Checks three rules: fullText keeps the whole string, the drawn text fits the label's
    // contents width, and any shortened text ends with U+2026 and has the whole string as its
    // tooltip.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fullText(), whole);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    // An uncut label must have no tooltip; a tooltip only adds something when the text was
    // shortened.
    if (label->text() == whole) {
        EXPECT_TRUE(label->toolTip().isEmpty());
        return;
    }
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), whole);
}

TEST_F(RadioScreenTest, LongNamesAreElidedInTheRoomTheyHaveAndWholeInTheirTooltips)
{
    // The length is asserted so the narrow case really is long enough to be cut at 560 pixels.
    const QString longName = QStringLiteral("WEEKEND MORNING WORSHIP LIVE FROM WAT PHRA KAEW BANGKOK 2026");
    ASSERT_EQ(longName.size(), 60);
    const QString title = QStringLiteral("Late Night Groove (Extended Mix)");
    const QString channel = addChannel(longName, QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key"));
    AudioTrack track;
    track.id = QStringLiteral("groove");
    track.title = title;
    track.filePath = documents.path() + QStringLiteral("/groove.mp3");
    providers.read<AudioViewModel>().loadPlaylistTracks({track});
    // The queued success lets the track load, so the music card's now-playing title has text for
    // the elision check.
    host.queueSuccess("loadTrack", true);
    // The screen is first opened at 824×650 only to reach the music card's row; each case below
    // reopens it at its own width.
    clickWidget(openScreen(824, 650).musicCard()->rows().at(0));
    ASSERT_TRUE(test::waitUntil([&]() { return providers.read<AudioViewModel>().state().currentTrack() != nullptr; }));
    const struct {
        const char* name;
        int width;
        bool isNameCut;
    } cases[] = {
        // A narrow window: the name is cut where the row ends.
        {"narrow window", 560, true},
        // The radio screen's width in a 900 × 650 window with the compact navigation pane: room
        // enough for the whole name, not the hundred pixels its first layout gave it.
        {"900 × 650 window", 824, false},
    };
    // Each case reopens the screen, so the row and its labels are laid out fresh at that width
    // rather than reused from the previous case.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto& page = openScreen(entry.width, 650);
        const ChannelRow* row = page.channelList()->rowFor(channel);
        ASSERT_NE(row, nullptr);
        const auto* name = row->findChild<ElidedLabel*>(QStringLiteral("channelName"));
        expectElidedWhenCut(name, longName);
        // isElided must match the case exactly: cut at 560, whole at 824.
        EXPECT_EQ(name->isElided(), entry.isNameCut);
        // Cut only when the row has no more room to give it.
        if (name->isElided()) {
            EXPECT_GT(name->width(), row->width() / 2);
        }
        expectElidedWhenCut(page.musicCard()->findChild<ElidedLabel*>(QStringLiteral("musicCardNowTitle")), title);
        // Deck chips always carry their label as the tooltip, cut or not, unlike the labels
        // checked above.
        for (const DeckChip* chip : page.padDeck()->chips()) {
            SCOPED_TRACE(chip->label().toStdString());
            EXPECT_EQ(chip->toolTip(), chip->label());
        }
    }
}

// A video-service address draws two warnings in turn; cancelling either sends nothing to the host,
// and accepting both stops program video and then starts.
TEST_F(RadioScreenTest, GoLiveWarnsForVideoServicesAndCancelSendsNothing)
{
    addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://a.rtmp.youtube.com/live2"), QStringLiteral("abcd-efgh-1234"));
    auto& page = openScreen();
    bool videoOut = true;
    // The reader is captured by reference to a local that stays true for the whole test.
    page.setVideoOutReader([&videoOut]() { return videoOut; });

    struct Case {
        const char* name;
        std::vector<const char*> answers;
    };
    // Cancel at the first dialog, then at the second: nothing reaches the host either time.
    for (const Case& attempt : {Case{"cancel first", {"confirmCancel"}}, Case{"cancel second", {"confirmAccept", "confirmCancel"}}}) {
        SCOPED_TRACE(attempt.name);
        click(page.controlCard()->goLiveButton());
        for (const char* button : attempt.answers)
            answer(QStringLiteral("goLiveWarningDialog"), QString::fromLatin1(button));
        test::pumpEvents(50);
        // methods() empty means no host call at all, not even the stopProgramVideo that precedes a
        // start.
        EXPECT_TRUE(methods().empty());
        // A cancel closes the warning rather than leaving the second one waiting.
        EXPECT_EQ(openDialog(QStringLiteral("goLiveWarningDialog")), nullptr);
    }

    // Third attempt: both dialogs are accepted, and their titles confirm the order of the two
    // warnings.
    click(page.controlCard()->goLiveButton());
    ASSERT_TRUE(test::waitUntil([&]() { return openDialog(QStringLiteral("goLiveWarningDialog")) != nullptr; }));
    EXPECT_EQ(openDialog(QStringLiteral("goLiveWarningDialog"))->windowTitle(), QStringLiteral("This platform needs video"));
    answer(QStringLiteral("goLiveWarningDialog"), QStringLiteral("confirmAccept"));
    ASSERT_TRUE(test::waitUntil([&]() { return openDialog(QStringLiteral("goLiveWarningDialog")) != nullptr; }));
    EXPECT_EQ(openDialog(QStringLiteral("goLiveWarningDialog"))->windowTitle(), QStringLiteral("Starting here streams audio only"));
    answer(QStringLiteral("goLiveWarningDialog"), QStringLiteral("confirmAccept"));
    // Waits for both calls, since they arrive after the dialogs close; stopProgramVideo must come
    // before start.
    ASSERT_TRUE(test::waitUntil([&]() { return methods().size() >= 2; }));
    EXPECT_EQ(methods(), (std::vector<std::string>{"stopProgramVideo", "start"}));

    // Stopping asks nothing and also ends any screen capture.
    sendBroadcastEvent({{"type", "state"}, {"state", "LIVE"}});
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().anyLive(); }));
    // Clears the record so the expected list holds only the calls made by stopping.
    host.clearCalls();
    click(page.controlCard()->goLiveButton());
    ASSERT_TRUE(test::waitUntil([&]() { return methods().size() >= 3; }));
    EXPECT_EQ(openDialog(QStringLiteral("goLiveWarningDialog")), nullptr);
    EXPECT_EQ(methods(), (std::vector<std::string>{"stopProgramVideo", "stopScreenCapture", "stop"}));
}

TEST_F(RadioScreenTest, PlainServerGoesLiveWithoutDialog)
{
    // A plain address with the video reader returning false: no warning, yet stopProgramVideo is
    // still sent before start.
    addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key-123456"));
    auto& page = openScreen();
    page.setVideoOutReader([]() { return false; });
    click(page.controlCard()->goLiveButton());
    ASSERT_TRUE(test::waitUntil([&]() { return methods().size() >= 2; }));
    EXPECT_EQ(methods(), (std::vector<std::string>{"stopProgramVideo", "start"}));
    EXPECT_EQ(openDialog(QStringLiteral("goLiveWarningDialog")), nullptr);
}

// Typing into the port field while meter updates republish the broadcast state must keep exactly
// what was typed, store what parses, and tidy the text only once focus leaves.
TEST_F(RadioScreenTest, PortFieldKeepsTypingWhileMetersMove)
{
    struct Case {
        const char* typed;
        int stored;
        const char* shownAfterLeaving;
    };
    // Each row gives the typed text, the port stored afterwards and the text shown after leaving;
    // for example "0x50" stays as typed while focused, is stored as 80 and is redrawn as "80",
    // while "abc" and an empty field store nothing, so the 1935 set at the start of the round
    // comes back.
    const Case cases[] = {
        {"0080", 80, "80"}, {"0x50", 80, "80"}, {" -5", -5, "-5"}, {"abc", 1935, "1935"}, {"", 1935, "1935"},
    };
    addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key-123456"));
    auto& page = openScreen();
    click(page.controlCard()->editor()->advancedChip());
    ASSERT_TRUE(page.isAdvancedShown());
    SyncedLineEdit* port = page.advancedCard()->portField()->field();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.typed);
        // Reset every round so each case starts from a stored 1935 and an unchanged "1935" in the
        // field.
        broadcast().setPort(1935);
        test::pumpEvents(5);
        ASSERT_EQ(port->text(), QStringLiteral("1935"));
        port->setFocus();
        port->selectAll();
        pressKey(port, Qt::Key_Backspace);
        // A meter update right after clearing: the republished state still holds 1935 and must not
        // refill the empty, focused field.
        sendMeters(0.3, 0.2, 0.1);
        EXPECT_EQ(port->text(), QString());
        for (const QChar character : QString::fromLatin1(entry.typed)) {
            typeText(port, QString(character));
            // Each character is followed by a different meter level so each one republishes the
            // state; for '0' (code 48), 48 % 7 = 6 gives 0.2 + 0.6 = 0.8.
            sendMeters(0.2 + character.unicode() % 7 / 10.0, 0.1, 0.05);
        }
        EXPECT_EQ(port->text(), QString::fromLatin1(entry.typed));
        // The state takes each keystroke at once, before focus leaves.
        EXPECT_EQ(broadcast().state().config().port, entry.stored);
        focusOut(port);
        // Only after focus leaves does the field replace what was typed with the stored value's
        // text.
        EXPECT_EQ(port->text(), QString::fromLatin1(entry.shownAfterLeaving));
    }
}

// The server field follows the state while typed into, and takes over another channel's server and
// key when that channel is made active.
TEST_F(RadioScreenTest, FieldsTakeOverAnotherChannelsValues)
{
    const QString first = addChannel(QStringLiteral("One"), QStringLiteral("rtmp://one.example/live"), QStringLiteral("key-one-1"));
    const QString second = addChannel(QStringLiteral("Two"), QStringLiteral("rtmp://two.example/app"), QStringLiteral("key-two-2"));
    auto& page = openScreen();
    SyncedLineEdit* server = page.controlCard()->editor()->serverField();
    // The channel added last is the one whose values the editor shows.
    EXPECT_EQ(server->text(), QStringLiteral("rtmp://two.example/app"));
    // Typing does not move the caret or lose letters, though each letter republishes the state.
    server->setFocus();
    // end(false) moves the caret to the end without selecting, so the typed text appends instead
    // of replacing.
    server->end(false);
    typeText(server, QStringLiteral("/x"));
    sendMeters(0.4, 0.4, 0.0);
    EXPECT_EQ(server->text(), QStringLiteral("rtmp://two.example/app/x"));
    EXPECT_EQ(broadcast().state().config().serverUrl, QStringLiteral("rtmp://two.example/app/x"));

    // A click at a fixed point inside the first channel's row makes that channel active.
    clickAt(page.channelList()->rowFor(first), QPoint(60, 10));
    test::pumpEvents(10);
    EXPECT_EQ(broadcast().state().activeChannelId, first);
    // After switching, both fields hold the new channel's values, not the text typed for the other
    // channel.
    EXPECT_EQ(server->text(), QStringLiteral("rtmp://one.example/live"));
    EXPECT_EQ(page.controlCard()->editor()->keyField()->text(), QStringLiteral("key-one-1"));
    Q_UNUSED(second);
}

TEST_F(RadioScreenTest, PasteSetupFromTheClipboard)
{
    struct Case {
        const char* name;
        QString clipboard;
        const char* button;
        QString serverAfter;
        QString keyAfter;
        QString snack;
    };
    const QString oldServer = QStringLiteral("rtmp://old.example/live");
    const QString oldKey = QStringLiteral("old-key-0000");
    const Case cases[] = {
        {"server and key", QStringLiteral("  Server URL: rtmp://127.0.0.1/live\nStream key: sk_paste_123456\n"), "pasteOk",
         QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("sk_paste_123456"), QStringLiteral("Stream URL + key filled in.")},
        {"no rtmp address", QStringLiteral("just some words"), "pasteOk", oldServer, oldKey,
         QStringLiteral("Couldn't find an rtmp:// URL in that text.")},
        {"cancelled", QStringLiteral("rtmp://127.0.0.1/live sk_paste_123456"), "pasteCancel", oldServer, oldKey, QString()},
    };
    addChannel(QStringLiteral("Main"), oldServer, oldKey);
    auto& page = openScreen();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each round restores the old values and clears snack bars, so every case's result and
        // message are its own.
        broadcast().setServerUrl(oldServer);
        broadcast().setStreamKey(oldKey);
        SnackMessenger::of(&page)->clear();
        test::pumpEvents(10);
        QGuiApplication::clipboard()->setText(entry.clipboard);
        click(page.controlCard()->pasteButton());
        ASSERT_TRUE(test::waitUntil([&]() { return openDialog(QStringLiteral("pasteSetupDialog")) != nullptr; }));
        auto* field = openDialog(QStringLiteral("pasteSetupDialog"))->findChild<QPlainTextEdit*>(QStringLiteral("pasteSetupField"));
        ASSERT_NE(field, nullptr);
        // The dialog shows the clipboard trimmed of the surrounding spaces and trailing newline.
        EXPECT_EQ(field->toPlainText(), entry.clipboard.trimmed());
        answer(QStringLiteral("pasteSetupDialog"), QString::fromLatin1(entry.button));
        test::pumpEvents(30);
        EXPECT_EQ(broadcast().state().config().serverUrl, entry.serverAfter);
        EXPECT_EQ(broadcast().state().config().streamKey, entry.keyAfter);
        // The server field must follow the state, whether it changed or not.
        EXPECT_EQ(page.controlCard()->editor()->serverField()->text(), entry.serverAfter);
        EXPECT_EQ(visibleSnackText(), entry.snack);
    }
}

// Going live without a stream key raises a hint snack bar that stays past its display time until
// dismissed or replaced, clears the state's hint when it goes, and comes back on the next try;
// start is never sent.
TEST_F(RadioScreenTest, HintSnackBarStaysUntilClosedAndComesBackAfterwards)
{
    // The empty key is what makes going live raise the hint instead of starting.
    addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QString());
    auto& page = openScreen();
    // The title, " — " and the first line of the hint's message.
    const QString hintText = QStringLiteral("Server not configured — You need both an RTMP server URL and a stream key before "
                                            "going live. Tap the button below to jump to the configuration screen.");
    click(page.controlCard()->goLiveButton());
    ASSERT_TRUE(test::waitUntil([&]() { return visibleSnackText() == hintText; })) << visibleSnackText().toStdString();
    // Longer than any plain snack bar and than its own 5 s display time.
    test::pumpEvents(5500);
    EXPECT_EQ(visibleSnackText(), hintText);

    struct Closer {
        const char* name;
        std::function<void()> close;
    };
    // Two ways to remove the hint: its own action button, or a different snack bar raised by
    // copying a guide's dashboard link.
    const Closer closers[] = {
        {"Dismiss", [&]() { click(visibleSnackBar(&page)->actionButton()); }},
        {"replaced by another snack bar", [&]() {
             click(page.controlCard()->howToButton());
             click(page.findChild<QPushButton*>(QStringLiteral("howToKeyButton_youtube")));
             EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://studio.youtube.com/"));
             page.controlCard()->howToSheet()->dismiss();
         }},
    };
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.name);
        ASSERT_EQ(visibleSnackText(), hintText);
        closer.close();
        // Removing the snack bar in either way also clears the hint from the broadcast state.
        ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().hint == nullptr; }));
        EXPECT_NE(visibleSnackText(), hintText);
        // Going live again with the same incomplete setup raises the same hint again.
        click(page.controlCard()->goLiveButton());
        EXPECT_TRUE(test::waitUntil([&]() { return visibleSnackText() == hintText; }));
    }
    // Across all attempts the host never received start.
    const std::vector<std::string> sent = methods();
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const std::string& method) { return method == "start"; }));
}

TEST_F(RadioScreenTest, TheCopiedLinkMessageOutlivesTheGuideSheet)
{
    auto& page = openScreen();
    click(page.controlCard()->howToButton());
    click(page.findChild<QPushButton*>(QStringLiteral("howToKeyButton_youtube")));
    // A QPointer becomes null once the sheet is deleted, so the wait below ends only when the
    // sheet is actually gone.
    QPointer<BottomSheet> sheet = page.controlCard()->howToSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->dismiss();
    ASSERT_TRUE(test::waitUntil([&]() { return sheet.isNull(); }));
    // The message raised from inside the sheet is still shown after the sheet has been destroyed.
    EXPECT_EQ(visibleSnackText(), QStringLiteral("Dashboard link copied — paste it in your browser to open."));
}

// At 900 the player card is kept out of the single-column card order yet stays visible in the
// page; at 899 it joins the order right after the levels card.
TEST_F(RadioScreenTest, PlayerCardMovesBetweenColumnsAt900)
{
    auto& page = openScreen(900);
    EXPECT_TRUE(page.isWideLayout());
    QList<QWidget*> order = page.cardOrder();
    EXPECT_FALSE(order.contains(page.musicCard()));
    EXPECT_TRUE(page.musicCard()->isVisibleTo(&page));

    // Resizing the open page, rather than reopening it, checks that the layout switches columns
    // live.
    page.resize(899, 1400);
    test::pumpEvents(20);
    EXPECT_FALSE(page.isWideLayout());
    order = page.cardOrder();
    const auto levels = order.indexOf(page.levelsCard());
    ASSERT_GE(levels, 0);
    ASSERT_LT(levels + 1, order.size());
    EXPECT_EQ(order.at(levels + 1), page.musicCard());
    // The rest of the order: channels, title, control, status, signal, source, levels, player, log.
    EXPECT_EQ(order.first(), page.channelList());
    EXPECT_EQ(order.last(), page.logsCard());
    EXPECT_LT(order.indexOf(page.controlCard()), order.indexOf(page.statusCard()));
    // The advanced card is left out of the order while it is not shown, as here where its chip was
    // never clicked.
    EXPECT_FALSE(order.contains(page.advancedCard()));
}

// A wheel turn over a control, as the window system delivers it: what the control leaves
// goes on to the widgets around it.
void turnWheel(QWidget* control)
{
    // The point is the control's centre in its own coordinates; the global position is mapped from
    // it so both agree.
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    // An angle delta of (0, -120) is one standard notch toward the end of the page.
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marked spontaneous so Qt treats the event as coming from the window system.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Straight to notify, as the window system's events go: sendEvent would make it a program's event,
    // which is not passed on to the parents.
    QApplication::instance()->notify(control, &wheel);
    // Lets any scrolling or value change the event causes take effect before the caller reads
    // them.
    test::pumpEvents(20);
}

// For a slider, another slider and a combo box: a wheel turn without focus leaves the value and
// scrolls the page, and with focus it changes the value.
TEST_F(RadioScreenTest, TheWheelChangesAControlOnlyWhileItHasTheFocusAndElseScrollsThePage)
{
    const QString id = addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("key-123456"));
    ASSERT_FALSE(id.isEmpty());
    // A short 899-pixel window with the advanced card open makes the single-column page taller
    // than its view, so it can scroll.
    auto& page = openScreen(899, 700);
    click(page.controlCard()->editor()->advancedChip());
    ASSERT_TRUE(page.isAdvancedShown());
    auto* pageScroll = find<QScrollArea>(QStringLiteral("radioCardList"))->verticalScrollBar();
    ASSERT_GT(pageScroll->maximum(), 0);
    struct Control {
        const char* name;
        QWidget* widget;
        std::function<QString()> value;
    };
    QSlider* boost = page.levelsCard()->boost()->slider();
    QSlider* mic = page.levelsCard()->mic()->slider();
    QComboBox* codec = page.advancedCard()->codecField();
    const Control controls[] = {
        {"mic boost", boost, [&]() { return QString::number(broadcast().state().micBoost); }},
        {"mic volume", mic, [&]() { return QString::number(broadcast().state().micVolume); }},
        {"codec", codec, [&]() { return codec->currentText(); }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        // Focus goes to the page so the control under the wheel does not have it.
        page.setFocus();
        // Starts in the middle so a downward turn has room to move the page further.
        pageScroll->setValue(pageScroll->maximum() / 2);
        const int scrolledTo = pageScroll->value();
        const QString before = control.value();
        turnWheel(control.widget);
        EXPECT_EQ(control.value(), before);
        // The unfocused control passes the event on, so the page's scroll bar must move down.
        EXPECT_GT(pageScroll->value(), scrolledTo) << "the page scrolls instead";

        // With focus, the same turn must now change the control's value.
        control.widget->setFocus();
        ASSERT_TRUE(control.widget->hasFocus());
        turnWheel(control.widget);
        EXPECT_NE(control.value(), before);
    }
}

TEST_F(RadioScreenTest, EnterInTheChannelNameFieldIsOk)
{
    openScreen();
    click(find<QAbstractButton>(QStringLiteral("addChannelButton")));
    ASSERT_TRUE(test::waitUntil([&]() { return openDialog(QStringLiteral("channelNameDialog")) != nullptr; }));
    auto* field = openDialog(QStringLiteral("channelNameDialog"))->findChild<QLineEdit*>(QStringLiteral("promptField"));
    ASSERT_NE(field, nullptr);
    // The surrounding spaces are trimmed, so the stored name is "Night Show".
    typeText(field, QStringLiteral("  Night Show "));
    pressKey(field, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&]() { return openDialog(QStringLiteral("channelNameDialog")) == nullptr; }));
    // Two channels: the one the screen already holds plus the one just named.
    ASSERT_TRUE(test::waitUntil([&]() { return broadcast().state().channels.size() == 2; }));
    EXPECT_EQ(broadcast().state().channels.back().name, QStringLiteral("Night Show"));
}

TEST_F(RadioScreenTest, TheMicBoostCaptionNamesTheDefaultBoost)
{
    // The default comes from a default-constructed state, so the caption is checked against
    // whatever that value is.
    const QString defaultBoost = QString::number(BroadcastVmState{}.micBoost);
    for (const auto& [locale, text] : {std::pair{QLocale(QLocale::English), QStringLiteral("%1× = default")},
                                       std::pair{QLocale(QLocale::Thai), QStringLiteral("%1× = ค่าเริ่มต้น")}}) {
        // Set before the screen is opened so its texts are built in that language; each round
        // opens a new screen.
        AppLocalizations::overrideActiveLocale(locale);
        auto& page = openScreen();
        const QList<QLabel*> labels = page.levelsCard()->boost()->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](QLabel* label) { return label->text().contains(text.arg(defaultBoost)); }))
            << text.arg(defaultBoost).toStdString();
    }
}

TEST_F(RadioScreenTest, APlaybackErrorShowsOnTheRadioPageWhileThePlaylistScreenIsHidden)
{
    // Built first, as in the studio's tabs, so it hears the audio state first.
    PlaylistScreen hiddenPlaylists(providers);
    auto& page = openScreen();
    ASSERT_FALSE(hiddenPlaylists.isVisible());
    auto& audio = providers.read<AudioViewModel>();
    audio.loadPlaylistTracks({AudioTrack{QStringLiteral("t1"), QStringLiteral("Opener"), {}, QStringLiteral("/music/t1.mp3")},
                              AudioTrack{QStringLiteral("t2"), QStringLiteral("Lost Song"), {}, QStringLiteral("/music/t2.mp3")}});
    test::pumpEvents(20);
    // The queued failure makes loading the next track fail.
    host.queueSuccess("loadTrack", false);
    const auto rows = page.musicCard()->rows();
    ASSERT_EQ(rows.size(), 2u);
    // Clicks the second row, "Lost Song", whose load fails.
    clickWidget(rows[1]);
    // The message is looked for across the page's window, where the user is, not in the hidden
    // playlist screen.
    ASSERT_TRUE(test::waitUntil([&]() { return !visibleSnackBarText(page.window()).isEmpty(); }))
        << "the page the user is on shows the message";
    EXPECT_EQ(visibleSnackBarText(page.window()),
              QStringLiteral("Couldn't open \"Lost Song\". The file may be missing or in an unsupported format."));
    // The hidden playlist screen shows no toast of its own, and the error is left cleared in the
    // audio state.
    EXPECT_FALSE(hiddenPlaylists.toastMessage().has_value());
    EXPECT_FALSE(audio.state().playbackError.has_value());
}

TEST_F(RadioScreenTest, MeterUpdatesLeaveTheMusicCardsRowsAndButtonsAlone)
{
    auto& page = openScreen();
    auto& audio = providers.read<AudioViewModel>();
    audio.loadPlaylistTracks({AudioTrack{QStringLiteral("t1"), QStringLiteral("Opener"), {}, QStringLiteral("/music/t1.mp3")},
                              AudioTrack{QStringLiteral("t2"), QStringLiteral("Closer"), {}, QStringLiteral("/music/t2.mp3")}});
    test::pumpEvents(20);
    // Collects the cache keys of each row's first label pixmap and of the play-pause icon; equal
    // keys afterwards mean the rows and button kept the same images.
    const auto drawn = [&]() {
        std::vector<qint64> keys;
        for (auto* row : page.musicCard()->rows())
            keys.push_back(row->findChild<QLabel*>()->pixmap().cacheKey());
        keys.push_back(find<QToolButton>(QStringLiteral("playPauseButton"))->icon().cacheKey());
        return keys;
    };
    const auto before = drawn();
    for (const double level : {0.1, 0.3, 0.5})
        sendMeters(level, level, level);
    // Confirms the meter updates actually reached the audio state, so an unchanged drawing is not
    // just a sign that nothing happened.
    ASSERT_DOUBLE_EQ(audio.state().vuLeft, 0.5) << "the meters moved";
    EXPECT_EQ(drawn(), before);
}

}  // namespace
}  // namespace vlm::app::testing
