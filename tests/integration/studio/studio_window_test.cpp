/*
 * Checks the studio binary end to end: where its first window opens on a bare Xvfb screen, how it
 * ends on SIGTERM, its version and usage output, and the messages it gives when one of its modules
 * under data/ is missing or broken. No window manager runs here, so the window stays where the
 * studio itself puts it. The module tests copy the binary and the intact modules into a temporary
 * folder, so only the one module under test changes.
 */
#include "support/xvfb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace vlm {
namespace {

const QString kStudio = QStringLiteral(VELMORANT_BIN_DIR "/velmorant");

// Waits up to 10 s and returns standard output; a failed or silent run gives empty text.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Polls xdotool until the studio's window shows the expected text in its geometry (a window
// can be found before it is placed), or for half a minute; the last answer either way.
QString windowGeometry(const QProcessEnvironment& environment, const QStringList& expected)
{
    QDeadlineTimer deadline(30000);
    QString output;
    // The do-while makes at least one attempt, even with an expired deadline.
    do {
        output = run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^VELMORANT$"),
                      QStringLiteral("getwindowgeometry")},
                     environment);
        // Every expected text must appear in the same answer; with an empty list the first answer
        // is returned.
        if (std::all_of(expected.begin(), expected.end(), [&](const QString& text) { return output.contains(text); }))
            return output;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return output;
}

TEST(StudioWindow, OpensTitledAtItsPlaceAndSizeAndEndsCleanlyOnSigterm)
{
    test::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    QTemporaryDir home;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A fresh home, so no saved geometry exists and the first placement applies.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("null"));
    environment.remove(QStringLiteral("VELMORANT_UNDER_TEST_RUNNER"));

    QProcess studio;
    studio.setProcessEnvironment(environment);
    studio.start(kStudio, {});
    ASSERT_TRUE(studio.waitForStarted(5000));

    const auto geometry =
        windowGeometry(environment, {QStringLiteral("Position: 10,10"), QStringLiteral("Geometry: 1280x720")});
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 10,10"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 1280x720"))) << geometry.toStdString();

    ::kill(static_cast<pid_t>(studio.processId()), SIGTERM);
    ASSERT_TRUE(studio.waitForFinished(30000));
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(studio.exitCode(), 0) << studio.readAllStandardError().toStdString();
}

TEST(StudioWindow, PrintsItsVersion)
{
    QProcess studio;
    // Runs with the runner's environment; printing the version needs no display.
    studio.start(kStudio, {QStringLiteral("--version")});
    ASSERT_TRUE(studio.waitForFinished(10000));
    EXPECT_EQ(studio.exitCode(), 0);
    // trimmed drops the trailing newline before comparing.
    EXPECT_EQ(QString::fromUtf8(studio.readAllStandardOutput()).trimmed(), QStringLiteral("VELMORANT 1.5.7+38"));
}

TEST(StudioWindow, PrintsUsageForHelpWithoutOpeningAWindow)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        QProcess studio;
        auto environment = QProcessEnvironment::systemEnvironment();
        // Without a display a studio that tried to open its window would fail.
        environment.remove(QStringLiteral("DISPLAY"));
        // xcb needs a display, so a studio that tried to open a window here would fail.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        studio.setProcessEnvironment(environment);
        studio.start(kStudio, {QString::fromLatin1(option)});
        ASSERT_TRUE(studio.waitForFinished(10000));
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(studio.exitCode(), 0) << studio.readAllStandardError().toStdString();
        const QString usage = QString::fromUtf8(studio.readAllStandardOutput());
        EXPECT_TRUE(usage.startsWith(QStringLiteral("usage: velmorant"))) << usage.toStdString();
        EXPECT_TRUE(usage.contains(QStringLiteral("--version"))) << usage.toStdString();
        // The usage names the audio variable as well as the options.
        EXPECT_TRUE(usage.contains(QStringLiteral("VELMORANT_AUDIO"))) << usage.toStdString();
    }
}

struct ModuleCase {
    const char* name;
    // The module in data/ that is broken; the others are copies of this build's, beside a copy
    // of the studio.
    const char* module;
    // What to put in its place; null leaves it missing.
    const char* moduleSource;
    // A substring expected on standard error.
    const char* message;
};

class BrokenModule : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(BrokenModule, EndsWithAClearMessageAndNonZeroExit)
{
    QTemporaryDir folder;
    // The copied binary runs from a folder whose data/ the test controls.
    ASSERT_TRUE(QFile::copy(kStudio, folder.filePath(QStringLiteral("velmorant"))));
    QDir(folder.path()).mkdir(QStringLiteral("data"));
    const QString broken = QString::fromLatin1(GetParam().module);
    // Every module except the broken one is copied from the build.
    for (const QString& module : {QStringLiteral("start.so"), QStringLiteral("studio.so"), QStringLiteral("app.so")}) {
        if (module != broken) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORANT_BIN_DIR "/data/") + module,
                                    folder.filePath(QStringLiteral("data/") + module)));
        }
    }
    const auto modulePath = folder.filePath(QStringLiteral("data/") + broken);
    if (const char* source = GetParam().moduleSource) {
        // A source starting with '/' is a file to copy, such as the engine library, which is a
        // real library without the entry point; any other source is written as the file's text.
        if (QString::fromLatin1(source).startsWith('/')) {
            ASSERT_TRUE(QFile::copy(QString::fromLatin1(source), modulePath));
        } else {
            QFile file(modulePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(source);
        }
    }

    auto environment = QProcessEnvironment::systemEnvironment();
    // offscreen needs no display, so a failure can only come from the modules.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess studio;
    studio.setProcessEnvironment(environment);
    studio.start(folder.filePath(QStringLiteral("velmorant")), {});
    ASSERT_TRUE(studio.waitForFinished(10000));
    EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit) << "the studio crashed";
    // Any non-zero code passes; the message carries the detail.
    EXPECT_NE(studio.exitCode(), 0);
    const auto error = QString::fromUtf8(studio.readAllStandardError());
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().message))) << error.toStdString();
}

// Each case is named after its name field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Modules, BrokenModule,
    ::testing::Values(ModuleCase{"missing", "app.so", nullptr, "cannot load the application module"},
                      ModuleCase{"not_a_library", "app.so", "this is not a shared library",
                                 "cannot load the application module"},
                      ModuleCase{"library_without_entry_point", "app.so", VELMORANT_BUILD_DIR "/lib/libvelmorant_engine.so",
                                 "has no entry point"},
                      ModuleCase{"start_module_missing", "start.so", nullptr, "cannot load the start module"},
                      ModuleCase{"start_module_without_entry_point", "start.so",
                                 VELMORANT_BUILD_DIR "/lib/libvelmorant_engine.so", "has no entry point"},
                      ModuleCase{"studio_module_missing", "studio.so", nullptr, "cannot load the studio module"},
                      ModuleCase{"studio_module_not_a_library", "studio.so", "this is not a shared library",
                                 "cannot load the studio module"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlm
