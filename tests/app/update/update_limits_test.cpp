/*
 * Checks that the update dialogs stay usable at extreme sizes. The cases are a prompt with notes
 * up to 50 MB or a 60 KiB build suffix, result and failure dialogs with a 1,000,000-character
 * message, and a self-update whose installer is 2 GiB. Each case presents a dialog on the
 * fixture's page, then expectOnScreen checks three things: the frame fits the current screen and a
 * 1280 × 720 one, every visible button lies inside it, and the long text sits in its
 * UpdateDialogContent. Long text is expected cut at 4,000 characters plus an ellipsis and shown as
 * plain text. Stall lengths are printed, not asserted.
 */
#include "update_fixture.h"

#include "app/services/update/generated_update_server.h"
#include "app/widget_lookup.h"
#include "services/update/desktop_update_download_exception.h"
#include "support/event_loop_stalls.h"
#include "support/finish_task.h"
#include "support/resident_memory.h"
#include "support/scoped_environment.h"
#include "views/update/self_update_dialog.h"
#include "views/update/update_dialog_content.h"
#include "views/update/update_prompt_dialog.h"
#include "views/update/update_result_dialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <iostream>

namespace vlm::app::testing {
namespace {

using test::finish;
using test::waitUntil;

// Only the size is used: frames are compared at the origin, so where the dialog sits on the real
// screen doesn't matter.
const QRect kSmallScreen(0, 0, 1280, 720);

// Release notes of that many characters, in words.
QString notesOf(qsizetype characters)
{
    const QString sentence = QStringLiteral("Faster start and a steadier picture. ");
    // Repeats the sentence until it reaches at least the wanted length, then cuts. The sentence
    // has 37 characters, so for 4,000 characters: 4000 / 37 = 108, plus 1 gives 109 copies (4,033
    // characters), cut to 4,000. For 0 it gives one copy cut to an empty string.
    return sentence.repeated(characters / sentence.size() + 1).left(characters);
}

class UpdateLimits : public UpdateFixture {
protected:
    // What must hold of any update dialog: it fits the screen it is on and a 1280 × 720 one,
    // every button it shows lies inside it, and the long text is in its scrolling area.
    static void expectOnScreen(QDialog* dialog, const QWidget* longText)
    {
        ASSERT_TRUE(waitUntil([&]() { return dialog->isVisible(); }));
        // Lets pending events run before the geometry is read, so the sizes measured are the ones
        // after the dialog was shown.
        QCoreApplication::processEvents();
        const QSize size = dialog->frameGeometry().size();
        // Both rectangles start at the origin, so this asks only whether the frame's size would
        // fit, whatever its position.
        EXPECT_TRUE(QRect(QPoint(), dialog->screen()->availableGeometry().size()).contains(QRect(QPoint(), size)))
            << size.width() << " × " << size.height();
        EXPECT_TRUE(QRect(QPoint(), kSmallScreen.size()).contains(QRect(QPoint(), size)))
            << size.width() << " × " << size.height();
        int buttons = 0;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            // mapTo gives the button's top-left in the dialog's coordinates, even through nested
            // layouts and widgets.
            const QRect placed(button->mapTo(dialog, QPoint()), button->size());
            EXPECT_TRUE(dialog->rect().contains(placed)) << button->objectName().toStdString();
        }
        // At least one visible button must have been checked, or the loop above would pass on a
        // dialog with none.
        EXPECT_GT(buttons, 0);
        const auto* area = dialog->findChild<UpdateDialogContent*>();
        ASSERT_NE(area, nullptr);
        // The long text must be inside the content area, not placed directly in the dialog beside
        // the buttons.
        EXPECT_TRUE(area->isAncestorOf(longText));
    }

    static void reportStall(const std::string& what, const test::EventLoopStalls& stalls)
    {
        // Printed for inspection only; no test fails on a stall's length.
        std::cout << what << ": longest UI-thread stall " << stalls.longestStallMs() << " ms\n";
    }
};

TEST_F(UpdateLimits, NotesAndVersionsOfAnySizeShowCutInAScrollingAreaWithTheButtonsOnScreen)
{
    struct Case {
        const char* name;
        QString latestVersion;
        qsizetype noteCharacters;
        QString shownVersion;
    };
    // 61,440 characters, so the whole version text is far beyond the 4,000-character cut.
    const QString longBuild(60 * 1024, QLatin1Char('b'));
    const Case cases[] = {
        {"50 MB of notes", QStringLiteral("1.6.0"), 50 * 1000 * 1000, QStringLiteral("1.6.0")},
        {"1 MB of notes", QStringLiteral("1.6.0"), 1000 * 1000, QStringLiteral("1.6.0")},
        {"4,000 characters of notes", QStringLiteral("1.6.0"), 4000, QStringLiteral("1.6.0")},
        {"a 60 KiB build text", QStringLiteral("1.6.0+") + longBuild, 10,
         QStringLiteral("1.6.0+") + longBuild.left(4000 - 6) + QStringLiteral("…")},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString notes = notesOf(testCase.noteCharacters);
        // Constructed before the dialog, so it measures creating, presenting and laying out the
        // dialog.
        const test::EventLoopStalls stalls;
        auto* dialog = new UpdatePromptDialog(QStringLiteral("1.5.7+38"), testCase.latestVersion, notes);
        dialog->present(page.get());
        expectOnScreen(dialog, dialog->notesLine());
        reportStall(testCase.name, stalls);
        EXPECT_EQ(dialog->notesLine()->text(), QStringLiteral("Notes: ") + notes.left(4000) +
                                                   (notes.size() > 4000 ? QStringLiteral("…") : QString()));
        // Plain text, so nothing in the notes is read as markup.
        EXPECT_EQ(dialog->notesLine()->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("updateLatestVersion"))->text(),
                  QStringLiteral("Latest version: ") + testCase.shownVersion);
        dialog->close();
    }
}

TEST_F(UpdateLimits, LongMessagesKeepTheResultAndFailureDialogsOnScreen)
{
    // Starts with markup that must stay literal text, then 1,000,000 characters to force the cut.
    const QString message = QStringLiteral("<b>not bold</b> ") + QString(1000 * 1000, QLatin1Char('m'));
    const QString shown = message.left(4000) + QStringLiteral("…");

    auto* result = new UpdateResultDialog(QStringLiteral("Check failed"), message);
    result->present(page.get());
    auto* resultText = result->findChild<QLabel*>(QStringLiteral("updateResultMessage"));
    expectOnScreen(result, resultText);
    EXPECT_EQ(resultText->text(), shown);
    EXPECT_EQ(resultText->textFormat(), Qt::PlainText);
    result->close();

    // The co_return makes the lambda a coroutine, so the exception is raised inside the task the
    // dialog runs, not at the call.
    auto failing = [message](std::function<void(double)>) -> QCoro::Task<QString> {
        throw DesktopUpdateDownloadException(message);
        co_return QString();
    };
    auto* failure = new SelfUpdateDialog(QStringLiteral("https://updates.example.org/VELMORANT-1.6.0.AppImage"), failing,
                                         [](QString) -> QCoro::Task<void> { co_return; });
    failure->present(page.get());
    // The failure view appears only once the task has failed, so the layout is checked after the
    // error is set.
    ASSERT_TRUE(waitUntil([&]() { return failure->error().has_value(); }));
    expectOnScreen(failure, failure->errorText());
    // Only the end is compared: the cut message follows a blank line after text this test doesn't
    // fix.
    EXPECT_TRUE(failure->errorText()->text().endsWith(QStringLiteral("\n\n") + shown));
    EXPECT_TRUE(failure->openDownloadButton()->isVisible());
    EXPECT_TRUE(failure->closeButton()->isVisible());
    failure->closeButton()->click();
}

TEST_F(UpdateLimits, ATwoGigabyteInstallerEndsInTheFailureViewWithNothingLeftAndTheWindowResponsive)
{
    test::GeneratedUpdateServer generated;
    ASSERT_TRUE(generated.start());
    QTemporaryDir temporary;
    // Points temporary files at a directory of its own, so it can be checked below for anything
    // left behind.
    const test::ScopedEnvironment tmpdir("TMPDIR", temporary.path().toUtf8());
    DesktopUpdateManifest manifest;
    manifest.platform = QStringLiteral("linux");
    manifest.latestVersion = QStringLiteral("1.6.0");
    // qint64(2) << 30 is 2,147,483,648 bytes; the shift is done in 64 bits.
    manifest.downloadUrl = generated.fileUrl(QStringLiteral("VELMORANT-1.6.0.AppImage"), qint64(2) << 30, false);
    manifest.sha256 = QString(64, QLatin1Char('0'));

    // Measures the peak growth from here, across the whole download attempt.
    const test::ResidentMemoryPeak memory;
    ASSERT_TRUE(memory.isMeasuring());
    const test::EventLoopStalls stalls;
    auto updating = runDesktopSelfUpdate(page.get(), manifest, flow());
    SelfUpdateDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return (dialog = visibleChild<SelfUpdateDialog>(page.get())) != nullptr; }));
    // Up to 180,000 ms (3 minutes) for the download to hit the limit and fail.
    ASSERT_TRUE(waitUntil([&]() { return dialog->error().has_value(); }, 180000));
    reportStall("2 GB installer in the dialog", stalls);
    std::cout << "peak memory growth " << memory.growthKiB() / 1024 << " MiB\n";

    // The download must stop at the size limit with this exact message, not fail for another
    // reason.
    EXPECT_EQ(*dialog->error(), QStringLiteral("Download interrupted: the installer is larger than the limit of %1 bytes")
                                    .arg(DesktopUpdateService::kMaxInstallerBytes));
    // Hidden and system entries are included so a leftover partial file of any kind makes the
    // folder non-empty.
    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    // 200 × 1024 KiB is 200 MiB, far below the 2 GiB served, so the installer cannot have been
    // held in memory whole.
    EXPECT_LT(memory.growthKiB(), 200 * 1024);
    expectOnScreen(dialog, dialog->errorText());
    // Nothing was passed on for installing.
    EXPECT_TRUE(handedOver.empty());
    dialog->closeButton()->click();
    // The update task ends once its dialog is closed.
    finish(updating);
}

}  // namespace
}  // namespace vlm::app::testing
