/*
 * Entry point of the command-line host driver. It checks the arguments and picks a headless or
 * display-capable Qt application. It then wires standard-input lines and termination signals into
 * the driver and quits the event loop once the driver has finished.
 */
#include "hostctl_driver.h"
#include "platform/termination_signals.h"
#include "stdin_lines.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmorant-hostctl [--audio null|pulse] < commands.jsonl\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // The only option is --audio with null or pulse, passed on through VELMORANT_AUDIO before
        // any Qt object exists. Any other argument, or --audio without a value, prints usage and
        // exits with 2.
        if (std::strcmp(argv[i], "--audio") == 0 && i + 1 < argc) {
            const std::string backend = argv[++i];
            if (backend != "null" && backend != "pulse")
                return usage();
            ::setenv("VELMORANT_AUDIO", backend.c_str(), 1);
        } else {
            return usage();
        }
    }

    // Screen capture needs a display connection; without one the driver still runs headless.
    std::unique_ptr<QCoreApplication> application;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // An X server that cannot be reached leaves the driver running without a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "xcb;offscreen", 1);
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    vlm::TerminationSignals termination;
    vlm::hostctl::HostctlDriver driver;
    vlm::hostctl::StdinLines input;
    QObject::connect(&input, &vlm::hostctl::StdinLines::line, &driver, &vlm::hostctl::HostctlDriver::addLine);
    QObject::connect(&input, &vlm::hostctl::StdinLines::ended, &driver, &vlm::hostctl::HostctlDriver::endOfInput);
    // A termination signal ends input rather than quitting, so queued lines and a running call
    // complete first.
    QObject::connect(&termination, &vlm::TerminationSignals::terminationRequested, &driver,
                     &vlm::hostctl::HostctlDriver::endOfInput);
    // Queued, so quit runs from the event loop after finish() has returned.
    QObject::connect(&driver, &vlm::hostctl::HostctlDriver::finished, application.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return QCoreApplication::exec();
}
