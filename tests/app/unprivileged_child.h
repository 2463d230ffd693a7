#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

namespace vlm::test {

// Root reads and writes past file permissions, and the tests run as root. A check of what
// permissions refuse runs as the disabled test `filter` of this program in a child that lacks
// the two capabilities doing so (on every thread, as they are dropped before it starts).
// The child's test must assert that the permission holds, so a privileged run fails loudly.
inline void expectUnprivilegedChildPasses(const QString& filter)
{
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments{QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter};
    if (geteuid() == 0) {
        arguments = QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("--"), program} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromUtf8(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) << output.toStdString();
    // A filter that matches nothing passes too.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

}  // namespace vlm::test
