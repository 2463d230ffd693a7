/*
 * Command-line tool that drives the app's view models from JSON lines read on standard input. It
 * validates the optional --audio and --monitor options and sets environment variables before the
 * QApplication is created. It then connects stdin lines, end of input and termination signals to
 * the driver. The event loop runs until the driver reports it has finished.
 */
#include "appctl_driver.h"
#include "platform/termination_signals.h"
#include "stdin_lines.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

int usage()
{
    // Exit status 2 marks a usage error: an unknown option, a missing value or an invalid value.
    std::fprintf(stderr, "usage: velmorant-appctl [--audio null|pulse] [--monitor WxH] < commands.jsonl\n");
    return 2;
}

}  // namespace

// "640x360" as a size of 64 to 4096 pixels a side.
std::optional<QSize> monitorSizeOf(const char* text)
{
    // The pattern allows 2 to 4 digits on each side of the "x". For example, "32x32" passes the
    // pattern but fails the size bounds below, and "10000x10" fails the pattern.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d{2,4})x(\\d{2,4})$")).match(QString::fromUtf8(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() < 64 || size.height() < 64 || size.width() > 4096 || size.height() > 4096)
        return std::nullopt;
    return size;
}

int main(int argc, char** argv)
{
    std::optional<QSize> monitorSize;
    for (int i = 1; i < argc; ++i) {
        // An option given without a following value falls through to the final else and prints
        // usage.
        if (std::strcmp(argv[i], "--audio") == 0 && i + 1 < argc) {
            const std::string backend = argv[++i];
            if (backend != "null" && backend != "pulse")
                return usage();
            ::setenv("VELMORANT_AUDIO", backend.c_str(), 1);
        } else if (std::strcmp(argv[i], "--monitor") == 0 && i + 1 < argc) {
            // The monitor size also decides whether the offscreen platform is forced below.
            monitorSize = monitorSizeOf(argv[++i]);
            if (!monitorSize)
                return usage();
        } else {
            return usage();
        }
    }
    // No window unless the monitor is asked for: the view models need a GUI application, not a screen.
    if (!monitorSize && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The environment has to be set before this constructor runs, so that the platform and audio
    // choices are in place when the application and view models start.
    QApplication application(argc, argv);
    vlm::TerminationSignals termination;
    vlm::appctl::AppctlDriver driver(monitorSize);
    vlm::hostctl::StdinLines input;
    QObject::connect(&input, &vlm::hostctl::StdinLines::line, &driver, &vlm::appctl::AppctlDriver::addLine);
    // Closing stdin and a termination signal both lead to the same endOfInput path.
    QObject::connect(&input, &vlm::hostctl::StdinLines::ended, &driver, &vlm::appctl::AppctlDriver::endOfInput);
    QObject::connect(&termination, &vlm::TerminationSignals::terminationRequested, &driver,
                     &vlm::appctl::AppctlDriver::endOfInput);
    // The connection is queued, so quit is delivered through the event loop rather than run from
    // inside the driver's emit.
    QObject::connect(&driver, &vlm::appctl::AppctlDriver::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return QCoreApplication::exec();
}
