/*
 * Drives the automatic update check against the fixture's served manifest and checks what the user
 * sees and what is recorded. When not live it shows a prompt dialog on a scrim, and when live a
 * banner across the top of the page; every other tested outcome shows nothing. check() starts
 * autoCheckForDesktopUpdate, and each test finds the dialog or banner, acts on it and finishes the
 * task. Any way of declining stores the offered version under kSkippedVersionKey, while updating
 * stores nothing. A stored version suppresses the prompt only on an exact text match.
 */
#include "update_fixture.h"

#include "app/widget_input.h"
#include "app/widget_lookup.h"
#include "l10n/app_localizations.h"
#include "support/finish_task.h"
#include "views/update/self_update_dialog.h"
#include "views/update/update_banner.h"
#include "views/update/update_prompt_dialog.h"
#include "views/widgets/overlay/overlay_scrim.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace vlm::app::testing {
namespace {

using test::finish;
using test::pumpEvents;
using test::waitUntil;

class UpdatePrompt : public UpdateFixture {
protected:
    // Clears the locale override after each test, so the Thai test can't change the texts that
    // later tests expect.
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }

    QCoro::Task<void> check(bool live = false)
    {
        // The live flag is handed over as a callable returning the captured value; true leads to
        // the banner, false to the dialog.
        return autoCheckForDesktopUpdate(page.get(), [live]() { return live; }, flow());
    }

    UpdatePromptDialog* waitForPrompt()
    {
        UpdatePromptDialog* dialog = nullptr;
        // The wait's result is ignored: on a 5,000 ms timeout the pointer stays null, which
        // callers assert against.
        waitUntil([&]() { return (dialog = visibleChild<UpdatePromptDialog>(page.get())) != nullptr; }, 5000);
        return dialog;
    }

    QString line(QWidget* dialog, const char* name) const
    {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
};

TEST_F(UpdatePrompt, OffersTheNewerVersionWithTheRunningOne)
{
    publish(QStringLiteral("1.6.0"));
    auto task = check();
    UpdatePromptDialog* dialog = waitForPrompt();
    ASSERT_NE(dialog, nullptr);
    // The dialog's parent is an OverlayScrim, so it is shown inside the page and not as a separate
    // window.
    EXPECT_NE(qobject_cast<OverlayScrim*>(dialog->parentWidget()), nullptr) << "on a scrim inside the window";
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update available"));
    EXPECT_EQ(line(dialog, "updateCurrentVersion"), QStringLiteral("Current version: 1.5.7+38"));
    EXPECT_EQ(line(dialog, "updateLatestVersion"), QStringLiteral("Latest version: 1.6.0"));
    // Nothing was published as notes, so no notes line exists at all.
    EXPECT_EQ(dialog->notesLine(), nullptr);
    // "&" doubled: a single one would mark a shortcut and not show.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("updateNow"))->text(),
              QStringLiteral("Update && restart now"));
    EXPECT_TRUE(skipped().isEmpty()) << "nothing is recorded while the user decides";
    dialog->findChild<QPushButton*>(QStringLiteral("updateLater"))->click();
    finish(task);
    // Choosing Later is what stores the version as skipped.
    EXPECT_EQ(skipped(), QStringLiteral("1.6.0"));
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(UpdatePrompt, NotesLineOnlyWithNotes)
{
    struct Case {
        std::optional<QString> notes;
        QString line;
    };
    // Absent notes and empty notes both leave no notes line; only real text gets "Notes: ".
    for (const Case& c : {Case{std::nullopt, {}}, Case{QString(), {}},
                          Case{QStringLiteral("Faster start"), QStringLiteral("Notes: Faster start")}}) {
        SCOPED_TRACE(c.notes.value_or(QStringLiteral("<absent>")).toStdString());
        // Each round clears the skipped version, or the previous round's decline would suppress
        // this round's prompt for the same 1.6.0.
        preferences.remove(kSkippedVersionKey);
        publish(QStringLiteral("1.6.0"), c.notes);
        auto task = check();
        UpdatePromptDialog* dialog = waitForPrompt();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->notesLine() ? dialog->notesLine()->text() : QString(), c.line);
        // Declines the prompt so the check task can end.
        dialog->reject();
        finish(task);
    }
}

TEST_F(UpdatePrompt, EveryWayOfDecliningRecordsTheVersion)
{
    struct Case {
        const char* name;
        std::function<void(UpdatePromptDialog*)> decline;
    };
    const Case cases[] = {
        {"Later", [](UpdatePromptDialog* d) { d->findChild<QPushButton*>(QStringLiteral("updateLater"))->click(); }},
        {"Esc", [](UpdatePromptDialog* d) { pressKey(d, Qt::Key_Escape); }},
        {"close button", [](UpdatePromptDialog* d) { d->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for the same reason: every case declines 1.6.0, which would stop the next
        // prompt.
        preferences.remove(kSkippedVersionKey);
        publish(QStringLiteral("1.6.0"));
        auto task = check();
        UpdatePromptDialog* dialog = waitForPrompt();
        ASSERT_NE(dialog, nullptr);
        c.decline(dialog);
        finish(task);
        EXPECT_EQ(skipped(), QStringLiteral("1.6.0"));
    }
}

// Whether the button's left edge, half way down, shows the dark focus ring.
bool showsFocusRing(QPushButton* button)
{
    const QImage picture = button->grab().toImage();
    // Samples the pixel one in from the left edge at half the height, where the ring is drawn if
    // there is one.
    const QColor edge = picture.pixelColor(1, picture.height() / 2);
    // Dark means red and green below 60 and blue below 80.
    return edge.red() < 60 && edge.green() < 60 && edge.blue() < 80;
}

TEST_F(UpdatePrompt, ReturnPressesTheFocusedButtonAndFocusShows)
{
    struct Case {
        const char* name;
        // The button the user moves the focus to first; none keeps the focus where it opened.
        const char* focusTo;
        bool updates;
    };
    const Case cases[] = {
        {"as opened", nullptr, true},
        {"on Later", "updateLater", false},
        {"back on Update", "updateNow", true},
    };
    // Screenshots go under the build directory so each focus state can be looked at after a run.
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/faults");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.remove(kSkippedVersionKey);
        publish(QStringLiteral("1.6.0"));
        auto task = check();
        UpdatePromptDialog* dialog = waitForPrompt();
        ASSERT_NE(dialog, nullptr);
        auto* later = dialog->findChild<QPushButton*>(QStringLiteral("updateLater"));
        auto* update = dialog->findChild<QPushButton*>(QStringLiteral("updateNow"));
        dialog->activateWindow();
        // Key presses and the focus ring go to the active window, so the dialog must be active
        // before focus is checked.
        ASSERT_TRUE(waitUntil([&]() { return dialog->isActiveWindow(); }, 5000));
        EXPECT_TRUE(update->isDefault());
        EXPECT_EQ(dialog->focusWidget(), update) << "the default button takes the focus when the dialog opens";
        if (c.focusTo) {
            // Moving focus to Later first means the "back on Update" case really leaves Update and
            // returns to it.
            later->setFocus(Qt::TabFocusReason);
            dialog->findChild<QPushButton*>(QString::fromLatin1(c.focusTo))->setFocus(Qt::TabFocusReason);
        }
        // Lets the focus change repaint before the buttons are grabbed.
        pumpEvents(20);
        QPushButton* focused = c.updates ? update : later;
        // When Return should update, Update is the focused button and Later must show no ring, and
        // the other way round.
        QPushButton* unfocused = c.updates ? later : update;
        ASSERT_EQ(dialog->focusWidget(), focused);
        EXPECT_TRUE(showsFocusRing(focused));
        EXPECT_FALSE(showsFocusRing(unfocused));
        const QString shot = folder + QStringLiteral("/update_dialog_focus_%1.png").arg(focused->objectName());
        EXPECT_TRUE(dialog->grab().save(shot)) << shot.toStdString();
        // Sends Return with its "\r" text, as a real key press would.
        pressKey(dialog->focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
        if (c.updates) {
            EXPECT_TRUE(waitUntil([&]() { return visibleChild<SelfUpdateDialog>(page.get()) != nullptr; }, 5000))
                << "Return did not start the update";
            EXPECT_TRUE(skipped().isEmpty());
            // Nothing to download was published: the update ends in its failure view.
            SelfUpdateDialog* progress = visibleChild<SelfUpdateDialog>(page.get());
            ASSERT_NE(progress, nullptr);
            ASSERT_TRUE(waitUntil([&]() { return progress->closeButton()->isVisible(); }, 10000));
            progress->closeButton()->click();
        }
        // Longer wait because, when updating, the task runs through the self-update dialog before
        // it ends.
        finish(task, 10000);
        // Updating records nothing; only declining via Later stores the version.
        EXPECT_EQ(skipped(), c.updates ? QString() : QStringLiteral("1.6.0"));
    }
}

TEST_F(UpdatePrompt, ASkippedVersionIsComparedAsText)
{
    struct Case {
        const char* stored;
        const char* published;
        bool prompts;
    };
    // The stored version is compared as text: only an identical string suppresses the prompt.
    const Case cases[] = {
        {"1.6.0", "1.6.0", false},
        {"1.6.0", "1.6.1", true},
        // The same version to a parser, another text to the user's decision.
        {"1.6.0", "1.6.0+0", true},
        {"1.6", "1.6.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.published);
        preferences.setString(kSkippedVersionKey, QString::fromLatin1(c.stored));
        publish(QString::fromLatin1(c.published));
        auto task = check();
        if (c.prompts) {
            UpdatePromptDialog* dialog = waitForPrompt();
            ASSERT_NE(dialog, nullptr);
            // Declining replaces the stored version with the newly offered one.
            dialog->reject();
            finish(task);
            EXPECT_EQ(skipped(), QString::fromLatin1(c.published));
        } else {
            // No prompt appears, so the task must end on its own within 5,000 ms.
            finish(task, 5000);
            EXPECT_EQ(visibleChild<UpdatePromptDialog>(page.get()), nullptr);
            // The stored version stays as it was.
            EXPECT_EQ(skipped(), QString::fromLatin1(c.stored));
        }
    }
}

TEST_F(UpdatePrompt, OutcomesOtherThanANewerVersionShowAndRecordNothing)
{
    struct Case {
        const char* name;
        QByteArray manifest;  // empty: nothing served (404)
    };
    const Case cases[] = {
        {"up to date", R"({"platform":"linux","latestVersion":"1.5.7+38","downloadUrl":"http://127.0.0.1/x.AppImage"})"},
        {"another platform", R"({"platform":"win32","latestVersion":"9.0.0","downloadUrl":"http://127.0.0.1/x.exe"})"},
        {"not an object", "[1,2]"},
        {"404", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means the empty case is served as 404.
        QFile::remove(served.path(QStringLiteral("manifest.json")));
        if (!c.manifest.isEmpty()) {
            ASSERT_TRUE(served.write(QStringLiteral("manifest.json"), c.manifest));
        }
        const int before = served.requests().size();
        finish(check(), 5000);
        // The check did fetch the manifest, so showing nothing is a decision and not a skipped
        // request.
        EXPECT_GT(served.requests().size(), before) << "the manifest was asked for";
        EXPECT_EQ(visibleChild<QDialog>(page.get()), nullptr);
        EXPECT_EQ(page->findChild<UpdateBanner*>(), nullptr);
        // No outcome here writes the skipped key at all.
        EXPECT_FALSE(preferences.contains(kSkippedVersionKey));
    }
}

TEST_F(UpdatePrompt, APromptGoneWithItsShellRecordsNothing)
{
    publish(QStringLiteral("1.6.0"));
    auto task = check();
    ASSERT_NE(waitForPrompt(), nullptr);
    // Destroying the page takes the open prompt with it; the check must then end without recording
    // a decline.
    page.reset();
    finish(task);
    EXPECT_FALSE(preferences.contains(kSkippedVersionKey));
}

TEST_F(UpdatePrompt, ABannerInsteadOfTheDialogWhileLive)
{
    publish(QStringLiteral("1.6.0"));
    finish(check(true), 5000);
    EXPECT_EQ(visibleChild<QDialog>(page.get()), nullptr);
    UpdateBanner* banner = visibleChild<UpdateBanner>(page.get());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->message()->text(), QStringLiteral("Version 1.6.0 is available."));
    EXPECT_EQ(banner->updateButton()->text(), QStringLiteral("Update && restart now"));
    EXPECT_EQ(banner->y(), 0);
    // The banner runs along the top edge across the page's full width.
    EXPECT_EQ(banner->width(), page->width());

    // Left alone it stays and records nothing.
    pumpEvents(200);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_FALSE(preferences.contains(kSkippedVersionKey));

    banner->laterButton()->click();
    // Later on the banner records the version and hides the banner.
    EXPECT_EQ(skipped(), QStringLiteral("1.6.0"));
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(UpdatePrompt, TheBannersUpdateStartsTheSelfUpdateWithoutRecording)
{
    // The published installer is a shell script that exits with 0.
    publish(QStringLiteral("1.6.0"), std::nullopt, QByteArray("#!/bin/sh\nexit 0\n"));
    finish(check(true), 5000);
    UpdateBanner* banner = visibleChild<UpdateBanner>(page.get());
    ASSERT_NE(banner, nullptr);
    banner->updateButton()->click();
    // The downloaded installer's path is handed over for installing, once.
    ASSERT_TRUE(waitUntil([&]() { return handedOver.size() == 1; }, 10000));
    EXPECT_TRUE(handedOver[0].endsWith(QStringLiteral("/VELMORANT-1.6.0.AppImage"))) << handedOver[0].toStdString();
    // Removes the downloaded installer's folder so the test leaves no files behind.
    QDir(QFileInfo(handedOver[0]).absolutePath()).removeRecursively();
    auto* dialog = visibleChild<SelfUpdateDialog>(page.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Installing…"));
    EXPECT_FALSE(preferences.contains(kSkippedVersionKey));
    // Starting the update replaces the banner with the self-update dialog.
    EXPECT_EQ(visibleChild<UpdateBanner>(page.get()), nullptr);
}

TEST_F(UpdatePrompt, ThaiTexts)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::Thai));
    publish(QStringLiteral("1.6.0"), QStringLiteral("แก้ไขข้อผิดพลาด"));
    auto task = check();
    UpdatePromptDialog* dialog = waitForPrompt();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("มีอัปเดตใหม่"));
    EXPECT_EQ(line(dialog, "updateCurrentVersion"), QStringLiteral("เวอร์ชันปัจจุบัน: 1.5.7+38"));
    EXPECT_EQ(line(dialog, "updateLatestVersion"), QStringLiteral("เวอร์ชันล่าสุด: 1.6.0"));
    EXPECT_EQ(dialog->notesLine()->text(), QStringLiteral("รายละเอียด: แก้ไขข้อผิดพลาด"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("updateLater"))->text(), QStringLiteral("ไว้ภายหลัง"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("updateNow"))->text(), QStringLiteral("อัปเดตและรีสตาร์ตเลย"));
    dialog->reject();
    finish(task);

    // A new version is needed: declining the prompt above stored 1.6.0, which would suppress
    // another offer of it.
    publish(QStringLiteral("1.6.1"));
    finish(check(true), 5000);
    UpdateBanner* banner = visibleChild<UpdateBanner>(page.get());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->message()->text(), QStringLiteral("มีเวอร์ชันใหม่ 1.6.1 พร้อมให้อัปเดตแล้ว"));
}

}  // namespace
}  // namespace vlm::app::testing
