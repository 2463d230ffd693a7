/*
 * Starts the studio. The command line is read first, so version, help and unknown requests exit
 * before Qt starts. Only then come the application, the signal bridge and the main window. After
 * the event loop returns, the window is torn down and the loop's code is returned.
 */
#include "platform/termination_signals.h"
#include "window/command_line.h"
#include "window/display_open_guard.h"
#include "window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QStringDecoder>

#include <cstdio>
#include <optional>

namespace {

// The arguments without the program name, as UTF-8; one that is not valid UTF-8 becomes
// an empty string in its place.
std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // A stateless decoder is made per argument, so invalid bytes in one argument cannot affect
        // the next.
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArray(argv[i]));
        arguments.push_back(decoder.hasError() ? std::string{} : text.toStdString());
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = commandLineArguments(argc, argv);
    switch (vlm::readCommandLine(arguments)) {
    case vlm::CommandLineRequest::printVersion:
        std::printf("VELMORANT %s\n", VELMORANT_DISPLAY_VERSION);
        return 0;
    case vlm::CommandLineRequest::printHelp:
        std::fputs(vlm::commandLineUsage(), stdout);
        return 0;
    case vlm::CommandLineRequest::unknown:
        std::fputs(vlm::commandLineUsage(), stderr);
        // An unknown command line prints the usage on stderr and exits with 2.
        return 2;
    case vlm::CommandLineRequest::openStudio:
        break;
    }

    // Debian's default media backend has no decoders here; the recordings preview needs one.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // The guard is held only while QApplication is constructed and is reset right after; the
    // optional lets it end before the application does.
    std::optional<vlm::DisplayOpenGuard> displayGuard;
    displayGuard.emplace();
    QApplication application(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(QStringLiteral("VELMORANT"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORANT_DISPLAY_VERSION));
    QApplication::setOrganizationName(QStringLiteral("BRANNOWAY"));
    QApplication::setQuitOnLastWindowClosed(true);

    // Made before the window, so SIGTERM or SIGINT during the session reaches the window's close.
    vlm::TerminationSignals termination;

    vlm::MainWindow window(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")), arguments);
    QString error;
    // A failed start is printed and exits with 1 before the window is shown.
    if (!window.showStart(&error)) {
        std::fprintf(stderr, "velmorant: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(&window, &vlm::MainWindow::studioFailed, [](const QString& failure) {
        std::fprintf(stderr, "velmorant: %s\n", qPrintable(failure));
        QCoreApplication::exit(1);
    });
    // A termination signal closes the window as a user would; with quit-on-last-window-closed set,
    // exec then returns.
    QObject::connect(&termination, &vlm::TerminationSignals::terminationRequested, &window, &QWidget::close);
    window.show();
    const int code = QApplication::exec();
    // Runs after exec returns, while the application object still exists.
    window.tearDown();
    return code;
}
