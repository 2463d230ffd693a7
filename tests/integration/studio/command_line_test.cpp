/*
 * Runs the studio binary once per row of a table of command lines and checks its exit code, which
 * stream carries the answer, how that answer begins and that the other stream stays empty. Each
 * run gets the runner's environment with every display hint removed, plus only what that row sets.
 * The README's environment table is read first, and each answer that lists the environment must
 * name every variable in it. Answers that do not list it must be exactly one line.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace vlm {
namespace {

// VELMORANT_BIN_DIR is a string macro from the build; the adjacent literals join into one path.
const QString kStudioProgram = QStringLiteral(VELMORANT_BIN_DIR "/velmorant");

// The variables of the README's environment table.
QStringList documentedVariables()
{
    QFile readme(QStringLiteral(VELMORANT_SOURCE_DIR "/README.md"));
    // An unreadable README gives an empty list, and the test's size assertion then fails rather
    // than passing with nothing checked.
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    QStringList names;
    // MultilineOption lets ^ match at every line start, so only table rows that begin with "|
    // `VELMORANT_...` |" count; a name mentioned in prose or in a later column is not captured.
    auto rows = QRegularExpression(QStringLiteral("^\\| `(VELMORANT_[A-Z_]+)` \\|"), QRegularExpression::MultilineOption)
                    .globalMatch(text);
    while (rows.hasNext())
        names.append(rows.next().captured(1));
    return names;
}

struct CommandLineCase {
    const char* name;
    QStringList arguments;
    // The display the studio gets: none, or one where no X server answers.
    std::optional<QString> display;
    // Expected exit code: 0 for help and version, 2 for a bad command line, 1 when no display can
    // be opened.
    int exitCode;
    // Where the answer goes, and what it starts with; the other stream stays empty.
    bool onStandardOutput;
    QString startsWith;
    // When true, every README variable must appear in the answer; when false, the answer must hold
    // exactly one newline.
    bool listsTheEnvironment;
};

TEST(StudioCommandLine, AnswersEachCommandLineOnTheRightStreamWithItsExitCode)
{
    const QStringList variables = documentedVariables();
    ASSERT_GE(variables.size(), 1) << "no environment table found in the README";
    // The "display without a server" row relies on nothing listening on :97; an X socket there
    // would let that row meet a real server.
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X97"))) << "an X server answers on :97";
    const CommandLineCase cases[] = {
        {"help", {QStringLiteral("--help")}, std::nullopt, 0, true, QStringLiteral("usage: velmorant"), true},
        {"short help", {QStringLiteral("-h")}, std::nullopt, 0, true, QStringLiteral("usage: velmorant"), true},
        {"version", {QStringLiteral("--version")}, std::nullopt, 0, true, QStringLiteral("VELMORANT 1.5.7+38\n"), false},
        {"unknown option", {QStringLiteral("--fullscreen")}, std::nullopt, 2, false, QStringLiteral("usage: velmorant"), true},
        {"stray argument", {QStringLiteral("show.wav")}, std::nullopt, 2, false, QStringLiteral("usage: velmorant"), true},
        {"help with more", {QStringLiteral("--help"), QStringLiteral("--version")}, std::nullopt, 2, false,
         QStringLiteral("usage: velmorant"), true},
        {"no display", {}, std::nullopt, 1, false, QStringLiteral("velmorant: cannot open a display"), false},
        {"display without a server", {}, QStringLiteral(":97"), 1, false, QStringLiteral("velmorant: cannot open a display"),
         false},
    };
    for (const CommandLineCase& test : cases) {
        SCOPED_TRACE(test.name);
        // DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE are removed so that "no display" really
        // has none, and only the display row sets one back.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
        if (test.display)
            environment.insert(QStringLiteral("DISPLAY"), *test.display);
        // Forcing xcb makes the studio depend on an X display, so a missing or silent display must
        // fail.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("null"));
        QProcess studio;
        studio.setProcessEnvironment(environment);
        studio.start(kStudioProgram, test.arguments);
        // A hang fails the row after 20 s instead of blocking the suite.
        ASSERT_TRUE(studio.waitForFinished(20000));
        const QString output = QString::fromUtf8(studio.readAllStandardOutput());
        const QString error = QString::fromUtf8(studio.readAllStandardError());
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit) << "the studio crashed: " << error.toStdString();
        EXPECT_EQ(studio.exitCode(), test.exitCode) << error.toStdString();
        // The row picks the streams: for "unknown option" the usage must start standard error and
        // standard output must stay empty.
        const QString& answer = test.onStandardOutput ? output : error;
        const QString& other = test.onStandardOutput ? error : output;
        EXPECT_TRUE(answer.startsWith(test.startsWith)) << answer.toStdString();
        EXPECT_TRUE(other.isEmpty()) << other.toStdString();
        if (test.listsTheEnvironment) {
            for (const QString& variable : variables)
                EXPECT_TRUE(answer.contains(variable)) << variable.toStdString();
        } else {
            // The version answer "VELMORANT 1.5.7+38\n" has one newline and passes; any second
            // line fails.
            EXPECT_EQ(answer.count(QLatin1Char('\n')), 1) << "one line: " << answer.toStdString();
        }
    }
}

}  // namespace
}  // namespace vlm
