#pragma once

#include "support/child_test_run.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace vlm::test {

// Runs a scenario of this program in a child process on a private X server with a fresh
// home and settings folder, as a user would start the studio.
inline int runChild(const QString& scenario, const QString& language, QString* output, bool tourSeen = true)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    return runChildTest({.filter = scenario,
                         .home = home.path(),
                         .language = language,
                         .adjust = [](QProcessEnvironment& environment) {
                             environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
                         },
                         .tourSeen = tourSeen},
                        output);
}

inline void expectChildPasses(const QString& scenario, const QString& language, bool tourSeen = true)
{
    QString output;
    EXPECT_EQ(runChild(scenario, language, &output, tourSeen), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    std::cout << output.toStdString();
}

}  // namespace vlm::test
