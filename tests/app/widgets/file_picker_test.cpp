/*
 * Checks FilePicker: the folder a dialog opens in for each kind of pick, the folder it remembers
 * after a pick, what a pick yields when cancelled or when its anchor widget is destroyed, and that
 * its dialog keeps Qt's own look under the app theme. Each test gets a temporary home folder and
 * cleared remembered folders, so the kinds' usual folders exist only where a test makes them.
 */
#include "views/widgets/file_picker.h"

#include "support/finish_task.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace vlm::app {
namespace {

using test::pumpEvents;
using test::waitUntil;

// A home folder of its own, so that the kinds' folders exist only where a case makes them.
class FilePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Remembered folders last for the whole run, so they are cleared before and after each
        // test, keeping one test's pick out of the next.
        FilePicker::forgetFolders();
    }
    void TearDown() override { FilePicker::forgetFolders(); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; the full path is returned even if creation failed.
    QString made(const QString& relative)
    {
        EXPECT_TRUE(QDir(home.path()).mkpath(relative));
        return home.path() + QLatin1Char('/') + relative;
    }

    // Members are built in declaration order, so home must come before homeVariable, which reads
    // its path.
    QTemporaryDir home;
    test::ScopedEnvironment homeVariable{"HOME", home.path().toUtf8()};
    // XDG_CONFIG_HOME is given no value, so the folder lookup works from HOME alone.
    test::ScopedEnvironment configVariable{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(FilePickerTest, OpensInTheFolderThatFitsThePickElseHome)
{
    made(QStringLiteral("Pictures"));
    const struct {
        const char* name;
        FilePicker::Kind kind;
        bool hasMusicFolder;
        QString expected;
    } cases[] = {
        {"songs without ~/Music", FilePicker::Kind::songs, false, home.path()},
        {"songs with ~/Music", FilePicker::Kind::songs, true, home.path() + QStringLiteral("/Music")},
        {"images", FilePicker::Kind::images, true, home.path() + QStringLiteral("/Pictures")},
        {"anything else", FilePicker::Kind::other, true, home.path()},
    };
    // The cases run in order and a made folder stays: the first case must precede the one that
    // creates Music, and the last expects home even though Music and Pictures both exist by then.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        if (entry.hasMusicFolder)
            made(QStringLiteral("Music"));
        EXPECT_EQ(FilePicker::startFolder(entry.kind), entry.expected);
    }
}

TEST_F(FilePickerTest, RemembersTheFolderOfAPickForItsKindWithinTheRun)
{
    made(QStringLiteral("Music"));
    const QString elsewhere = made(QStringLiteral("Downloads/Shows"));
    QFile song(elsewhere + QStringLiteral("/intro.wav"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();

    QWidget window;
    window.show();
    // Cancelling after moving to another folder must leave the start folder as Music, so only an
    // accepted pick is remembered.
    QFileDialog* cancelled = FilePicker::open(&window, {.kind = FilePicker::Kind::songs});
    cancelled->setDirectory(elsewhere);
    auto cancelledPick = FilePicker::picked(cancelled);
    cancelled->reject();
    EXPECT_TRUE(test::finish(cancelledPick).isEmpty());
    EXPECT_EQ(FilePicker::startFolder(FilePicker::Kind::songs), home.path() + QStringLiteral("/Music"));

    QFileDialog* dialog = FilePicker::open(&window, {.kind = FilePicker::Kind::songs});
    EXPECT_EQ(dialog->directory().absolutePath(), home.path() + QStringLiteral("/Music"));
    dialog->setDirectory(elsewhere);
    dialog->selectFile(song.fileName());
    auto pick = FilePicker::picked(dialog);
    // QFileDialog's own accept is not public; calling it through QDialog still runs the file
    // dialog's override by virtual dispatch.
    static_cast<QDialog*>(dialog)->accept();
    EXPECT_EQ(test::finish(pick), QStringList{song.fileName()});

    // The folder of the accepted file becomes the start folder for songs only; other still opens
    // in home.
    EXPECT_EQ(FilePicker::startFolder(FilePicker::Kind::songs), elsewhere);
    EXPECT_EQ(FilePicker::startFolder(FilePicker::Kind::other), home.path());
    QFileDialog* next = FilePicker::open(&window, {.kind = FilePicker::Kind::songs});
    EXPECT_EQ(next->directory().absolutePath(), elsewhere);
    next->reject();
}

TEST_F(FilePickerTest, APickWhoseAnchorGoesAwayEndsWithNothing)
{
    auto anchor = std::make_unique<QWidget>();
    anchor->show();
    // QPointer becomes null once the dialog is deleted, so the test can see the dialog go away
    // after its anchor is destroyed.
    QPointer<QFileDialog> dialog = FilePicker::open(anchor.get(), {.kind = FilePicker::Kind::songs});
    auto pick = FilePicker::picked(dialog);
    anchor.reset();
    EXPECT_TRUE(test::finish(pick).isEmpty());
    EXPECT_TRUE(waitUntil([&]() { return dialog.isNull(); }));
}

// Pixels of colour in the widget's picture.
int pixelsOf(QWidget* widget, QRgb colour)
{
    // Converting to ARGB32 makes pixel() return values that compare exactly with the theme's
    // colour constants; only exact matches are counted.
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

TEST_F(FilePickerTest, TheDialogKeepsQtsOwnButtonsInsideAStyledStudio)
{
    AppTheme::apply();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* studioButton = new QPushButton(QStringLiteral("Add"), &window);
    layout->addWidget(studioButton);
    AppTheme::adoptWindow(&window);
    window.resize(300, 120);
    window.show();
    pumpEvents(20);
    // The studio's own buttons are still the filled pills.
    EXPECT_GT(pixelsOf(studioButton, AppTheme::kPrimary), 100);
    EXPECT_GE(studioButton->height(), 48);

    // The dialog is opened from a themed button, so any app styling that reached its children
    // would show in its buttons or name field.
    QFileDialog* dialog = FilePicker::open(studioButton, {.title = QStringLiteral("Pick")});
    ASSERT_TRUE(waitUntil([&]() { return dialog->isVisible(); }));
    const auto buttons = dialog->findChild<QDialogButtonBox*>()->buttons();
    ASSERT_FALSE(buttons.isEmpty());
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(pixelsOf(button, AppTheme::kPrimary), 0);
        EXPECT_LT(button->height(), 48);
    }
    auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameField, nullptr);
    EXPECT_EQ(pixelsOf(nameField, AppTheme::kSurfaceContainerHighest), 0);
    dialog->reject();
    pumpEvents(10);
    // Clears the application style sheet, so the theme applied here does not style widgets in
    // later tests of the same run.
    qobject_cast<QApplication*>(QCoreApplication::instance())->setStyleSheet(QString());
}

}  // namespace
}  // namespace vlm::app
