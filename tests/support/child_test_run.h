#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace vlm::test {

// A test of this program to run in a child process, as a user would start the studio.
struct ChildTestRun {
    QString filter{};    // the --gtest_filter naming the test
    QString home{};      // HOME; the settings folder is its .config
    QString language{};  // LANGUAGE
    // Changes to the shared environment that only this run needs.
    std::function<void(QProcessEnvironment&)> adjust{};
    // The words the child is run through, such as ip netns exec NAME; none runs it directly.
    QStringList prefix{};
    // The first-run tour takes every click while it runs: only the tour's own checks want it.
    bool tourSeen = true;
    int timeoutMs = 240000;
};

// Runs the test on a private X server with the xcb platform and the null audio device; gives
// its exit code, or -1 when it crashed, timed out or no X server started. Output is merged.
int runChildTest(const ChildTestRun& run, QString* output);

}  // namespace vlm::test
