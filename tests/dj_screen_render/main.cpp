#include "support/isolated_network.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr const char* kOnDisplay = "VELMORANT_DJ_RENDER_ON_DISPLAY";

// Runs this program again on a private X server, so the screen is a real X11 window.
int runOnPrivateDisplay(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    vlm::test::XvfbServer xvfb(1600, 1700);
    if (!xvfb.isRunning()) {
        std::fprintf(stderr, "dj_screen_render: %s\n", qPrintable(xvfb.error()));
        return 1;
    }
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kOnDisplay), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(10000))
        return 1;
    child.waitForFinished(-1);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}

}  // namespace

// The DJ screen with its real view model on the real host in this process (null audio
// device, its output dumped to a file), in a window on a private X server.
int main(int argc, char** argv)
{
    if (vlm::test::refusesToRunHere(argc, argv))
        return 2;
    if (vlm::test::isListingOnly(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty(kOnDisplay)) {
        return runOnPrivateDisplay(argc, argv);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
