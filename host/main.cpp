#include "platform/termination_signals.h"
#include "window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QStringDecoder>

#include <cstdio>
#include <cstring>

namespace {

// The arguments without the program name, as UTF-8; one that is not valid UTF-8 becomes
// an empty string in its place.
std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArray(argv[i]));
        arguments.push_back(decoder.hasError() ? std::string{} : text.toStdString());
    }
    return arguments;
}

constexpr const char* kUsage =
    "usage: velmorant [--help | --version]\n"
    "\n"
    "Starts the VELMORANT studio window.\n"
    "\n"
    "  -h, --help   print this text and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Environment:\n"
    "  VELMORANT_AUDIO       pulse (default; the null device when no sound server answers) or null\n"
    "  VELMORANT_NULL_OUT    with the null device: append the output as raw s16le stereo 48 kHz to this file\n"
    "  VELMORANT_NULL_MIC    with the null device: loop this sound file as the microphone\n"
    "  VELMORANT_CONFIG_DIR  folder of preferences.json (default $XDG_CONFIG_HOME/velmorant)\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("VELMORANT %s\n", VELMORANT_DISPLAY_VERSION);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // Debian's default media backend has no decoders here; the recordings preview needs one.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELMORANT"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORANT_DISPLAY_VERSION));
    QApplication::setOrganizationName(QStringLiteral("BRANNOWAY"));
    QApplication::setQuitOnLastWindowClosed(true);

    vlm::TerminationSignals termination;

    vlm::engine::EngineSettings settings;
    settings.dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    settings.arguments = commandLineArguments(argc, argv);

    vlm::MainWindow window(settings);
    QString error;
    if (!window.create(&error)) {
        std::fprintf(stderr, "velmorant: %s\n", qPrintable(error));
        return 1;
    }
    QObject::connect(&termination, &vlm::TerminationSignals::terminationRequested, &window, &QWidget::close);
    window.show();
    const int code = QApplication::exec();
    window.tearDown();
    return code;
}
