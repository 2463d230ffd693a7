/*
 * Reruns one test of this same test binary in a child process on a fresh Xvfb display, with the
 * run's home and language and null audio. When asked, it marks the coach-mark tour as seen in the
 * child's preferences before the start. The child's merged output is stored in output whether it
 * finished or not.
 */
#include "support/child_test_run.h"

#include "platform/json_file_preferences.h"
#include "support/xvfb_server.h"
#include "views/tour/coach_marks.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace vlm::test {

int runChildTest(const ChildTestRun& run, QString* output)
{
    XvfbServer xvfb;
    EXPECT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    if (!xvfb.isRunning())
        return -1;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), run.home);
    environment.insert(QStringLiteral("VELMORANT_CONFIG_DIR"), run.home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("null"));
    environment.insert(QStringLiteral("LANGUAGE"), run.language);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Removed so the parent's value does not reach the child.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // The child runs as the desktop studio does, with the host's channels.
    environment.remove(QStringLiteral("VELMORANT_UNDER_TEST_RUNNER"));
    if (run.adjust)
        run.adjust(environment);
    // Read after adjust, so a run that moves VELMORANT_CONFIG_DIR gets the tour flag in the folder
    // the child will use.
    if (run.tourSeen) {
        const QString settings = environment.value(QStringLiteral("VELMORANT_CONFIG_DIR"));
        QDir().mkpath(settings);
        app::JsonFilePreferences(settings).setBool(app::kLiveCoachMarksSeenKey, true);
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = run.prefix;
    // Disabled tests are allowed, so a test kept disabled in normal runs can still be started here
    // by its filter.
    command << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_also_run_disabled_tests")
            << QStringLiteral("--gtest_filter=") + run.filter;
    // The first word is the program: the prefix's first word, or this binary when there is no
    // prefix.
    child.start(command.takeFirst(), command);
    const bool finished = child.waitForFinished(run.timeoutMs);
    *output = QString::fromUtf8(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    // A crash gives -1 instead of the exit code.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

}  // namespace vlm::test
