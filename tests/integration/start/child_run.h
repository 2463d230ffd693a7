#pragma once

#include "support/xvfb_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace vlm::test {

// Runs a scenario of this program in a child process on a private X server with a fresh
// home and settings folder, as a user would start the studio.
inline int runChild(const QString& scenario, const QString& language, QString* output)
{
    XvfbServer xvfb;
    EXPECT_TRUE(xvfb.isRunning()) << xvfb.error().toStdString();
    if (!xvfb.isRunning())
        return -1;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("VELMORANT_CONFIG_DIR"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("VELMORANT_AUDIO"), QStringLiteral("null"));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    environment.remove(QStringLiteral("VELMORANT_UNDER_TEST_RUNNER"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + scenario});
    const bool finished = child.waitForFinished(240000);
    *output = QString::fromUtf8(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

inline void expectChildPasses(const QString& scenario, const QString& language)
{
    QString output;
    EXPECT_EQ(runChild(scenario, language, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    std::cout << output.toStdString();
}

}  // namespace vlm::test
