/*
 * Drives the recordings library through its row menus and dialogs, checking what renaming and
 * deleting do to the real folder and which snack bar text the screen shows. folderContents hashes
 * every file, so a test can prove the bytes were renamed intact or that nothing changed at all.
 * rowOf and chooseFromMenu reach a row by file name and trigger one menu action, and openDialog
 * waits for the dialog that action opened. Renames are done by the bridge on disk, while deletes
 * are scripted host replies, so the delete test removes the file itself.
 */
#include "recordings_fixture.h"

#include "app/widget_input.h"
#include "views/screens/recordings/recording_row.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/scrub_slider.h"
#include "views/widgets/text_prompt_dialog.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <map>

namespace vlm::app::testing {
namespace {

class RecordingsLibraryTest : public RecordingsScreenFixture {
protected:
    // Every file of the folder with a hash of its content.
    std::map<QString, QByteArray> folderContents() const
    {
        std::map<QString, QByteArray> contents;
        // Only regular files are listed; a file that cannot be opened is left out of the map.
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                contents[files.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        return contents;
    }

    RecordingRow* rowOf(const QString& name) const
    {
        // Returns the first row whose file name matches, or null when no row has it.
        for (RecordingRow* row : screen->library()->rows()) {
            if (row->values().file.fileName == name.toStdString())
                return row;
        }
        return nullptr;
    }

    void chooseFromMenu(const QString& fileName, const QString& entry)
    {
        RecordingRow* row = rowOf(fileName);
        ASSERT_NE(row, nullptr) << fileName.toStdString();
        PopupMenu* menu = row->openMenu();
        // Triggers every action whose object name matches; the menu is closed afterwards so it
        // does not stay open into later steps.
        for (QAction* action : menu->actions()) {
            if (action->objectName() == entry)
                action->trigger();
        }
        menu->close();
        test::pumpEvents(20);
    }

    template <class Dialog>
    Dialog* openDialog() const
    {
        Dialog* found = nullptr;
        // The waitUntil result is ignored: null comes back when no dialog of that type shows up in
        // time.
        test::waitUntil([&]() {
            found = visibleChild<Dialog>(screen.get());
            return found != nullptr;
        });
        return found;
    }
};

TEST_F(RecordingsLibraryTest, RenameKeepsTheExtensionAndRefusalsLeaveEveryFileAsItWas)
{
    struct Case {
        const char* typed;
        bool pressOk;
        const char* expectedFile;  // empty: nothing changes
        bool isRefused;
    };
    // A typed name gets .wav appended even when it already ends in .wav. "a:b", "con" and the
    // existing "taken" are refused with a message. Blank input, the unchanged name and a cancel
    // change nothing and show nothing.
    const Case cases[] = {
        {" take 1 ", true, "take 1.wav", false},
        {"take 1.wav", true, "take 1.wav.wav", false},
        {"a:b", true, "", true},
        {"con", true, "", true},
        {"taken", true, "", true},
        {"   ", true, "", false},
        {"take", true, "", false},
        {"other", false, "", false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.typed);
        // Each case starts over with a fresh screen and a folder holding only take.wav and
        // taken.wav, so an earlier case's rename cannot leak into it.
        screen.reset();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        listed.clear();
        addFile("take.wav", "take sound");
        addFile("taken.wav", "other sound");
        openScreen();
        refresh();
        const auto before = folderContents();
        host.clearCalls();

        chooseFromMenu(QStringLiteral("take.wav"), QStringLiteral("rename"));
        auto* dialog = openDialog<TextPromptDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->text(), QStringLiteral("take"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename"));
        dialog->field()->setText(QString::fromUtf8(item.typed));
        pressKey(dialog->field(), Qt::Key_Return);
        test::pumpEvents(10);
        // Return is pressed first to show the dialog waits for one of its buttons.
        ASSERT_TRUE(dialog->isVisible()) << "Enter does not confirm";
        dialog->findChild<QPushButton*>(item.pressOk ? QStringLiteral("promptOk") : QStringLiteral("promptCancel"))->click();
        test::pumpEvents(50);

        const auto after = folderContents();
        if (QByteArray(item.expectedFile).isEmpty()) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(after.count(QStringLiteral("take.wav")), 0u);
            ASSERT_EQ(after.count(QString::fromUtf8(item.expectedFile)), 1u);
            // The renamed file holds exactly the old bytes, compared by hash.
            EXPECT_EQ(after.at(QString::fromUtf8(item.expectedFile)), before.at(QStringLiteral("take.wav")));
        }
        EXPECT_EQ(visibleSnackBarText(screen.get()),
                  item.isRefused ? QStringLiteral("Could not rename — name in use or invalid.") : QString());
        // The no-op cases never reach the host, so no listFiles call follows.
        if (!item.isRefused && QByteArray(item.expectedFile).isEmpty()) {
            EXPECT_EQ(callsOf("listFiles"), 0u) << "nothing was called";
        }
    }
}

TEST_F(RecordingsLibraryTest, DeleteAsksFirstAndSaysDeletedOnlyWhenTheFileIsGone)
{
    const QString take = addFile("take 1.wav");
    openScreen();
    refresh();

    chooseFromMenu(QStringLiteral("take 1.wav"), QStringLiteral("delete"));
    auto* dialog = openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete recording?"));
    bool hasText = false;
    for (auto* label : dialog->findChildren<QLabel*>())
        hasText = hasText || label->text() == QStringLiteral("\"take 1.wav\" will be removed from this device.");
    EXPECT_TRUE(hasText);
    // Cancelling the confirmation sends no delete to the host.
    dialog->findChild<QPushButton*>(QStringLiteral("confirmCancel"))->click();
    test::pumpEvents(30);
    EXPECT_EQ(callsOf("delete"), 0u);

    // The host kept the file: no claim that it was deleted.
    host.queueSuccess("delete", engine::EncodableValue(false));
    chooseFromMenu(QStringLiteral("take 1.wav"), QStringLiteral("delete"));
    openDialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("confirmAccept"))->click();
    // A false reply means the host kept the file, and the snack bar says it could not delete.
    EXPECT_TRUE(test::waitUntil([this]() { return !visibleSnackBarText(screen.get()).isEmpty(); }));
    EXPECT_EQ(visibleSnackBarText(screen.get()), QStringLiteral("Could not delete \"take 1.wav\"."));

    host.queueSuccess("delete", engine::EncodableValue(true));
    chooseFromMenu(QStringLiteral("take 1.wav"), QStringLiteral("delete"));
    // The scripted host does not touch the disk: the file goes now, as the real host would take it.
    QFile::remove(take);
    openDialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("confirmAccept"))->click();
    EXPECT_TRUE(test::waitUntil([this]() { return callsOf("delete") == 2; }));
    EXPECT_TRUE(test::waitUntil([this]() { return visibleSnackBarText(screen.get()).startsWith(QStringLiteral("Deleted")); }));
    EXPECT_EQ(visibleSnackBarText(screen.get()), QStringLiteral("Deleted \"take 1.wav\""));
}

TEST_F(RecordingsLibraryTest, AVanishedFileSaysSoAndRefreshesAndANonAudioFileCannotPlay)
{
    const QString gone = addFile("gone.wav");
    addFile("bad.wav", "this is plain text, not a recording");
    openScreen();
    refresh();
    QFile::remove(gone);
    host.clearCalls();
    // The file was removed behind the list's back; playing it triggers a refresh and a
    // missing-file message instead of a preview.
    rowOf(QStringLiteral("gone.wav"))->playButton()->click();
    EXPECT_TRUE(test::waitUntil([this]() { return callsOf("listFiles") == 1; }));
    EXPECT_EQ(visibleSnackBarText(screen.get()), QStringLiteral("Recording file is missing. Refreshing the list."));
    EXPECT_EQ(screen->previewPath(), std::nullopt);

    rowOf(QStringLiteral("bad.wav"))->playButton()->click();
    // Decoding the plain-text file fails asynchronously, hence the long timeout; the message
    // carries a reason after the fixed prefix.
    EXPECT_TRUE(test::waitUntil([this]() { return visibleSnackBarText(screen.get()).startsWith(QStringLiteral("Could not play recording: ")); }, 12000))
        << visibleSnackBarText(screen.get()).toStdString();
    EXPECT_GT(visibleSnackBarText(screen.get()).size(), QStringLiteral("Could not play recording: ").size());
    EXPECT_EQ(screen->previewPath(), std::nullopt);
    const ScrubSlider* scrub = rowOf(QStringLiteral("bad.wav"))->scrubBar();
    EXPECT_TRUE(scrub == nullptr || !scrub->isVisible());
}

}  // namespace
}  // namespace vlm::app::testing
