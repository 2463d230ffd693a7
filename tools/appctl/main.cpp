#include "appctl_driver.h"
#include "platform/termination_signals.h"
#include "stdin_lines.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmorant-appctl [--audio null|pulse] < commands.jsonl\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--audio") == 0 && i + 1 < argc) {
            const std::string backend = argv[++i];
            if (backend != "null" && backend != "pulse")
                return usage();
            ::setenv("VELMORANT_AUDIO", backend.c_str(), 1);
        } else {
            return usage();
        }
    }
    // No window: the view models need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    vlm::TerminationSignals termination;
    vlm::appctl::AppctlDriver driver;
    vlm::hostctl::StdinLines input;
    QObject::connect(&input, &vlm::hostctl::StdinLines::line, &driver, &vlm::appctl::AppctlDriver::addLine);
    QObject::connect(&input, &vlm::hostctl::StdinLines::ended, &driver, &vlm::appctl::AppctlDriver::endOfInput);
    QObject::connect(&termination, &vlm::TerminationSignals::terminationRequested, &driver,
                     &vlm::appctl::AppctlDriver::endOfInput);
    QObject::connect(&driver, &vlm::appctl::AppctlDriver::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return QCoreApplication::exec();
}
