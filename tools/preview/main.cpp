#include "crash_on_lost_server.h"
#include "file_preview.h"
#include "sound_server_watch.h"
#include "stdin_lines.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// velmorant-preview <file>: plays the file through the default audio output for the studio's
// recordings page, which drives it over standard input and output.
int main(int argc, char* argv[])
{
    // Debian's default media backend has no decoders here.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: velmorant-preview <file>\n", stderr);
        return 2;
    }
    vlm::preview::reportCrashesOnALostServerAsNoOutput();
    vlm::preview::SoundServerWatch server(&vlm::preview::leaveWithoutOutput);
    server.start();
    vlm::preview::FilePreview preview;
    vlm::hostctl::StdinLines input;
    QObject::connect(&input, &vlm::hostctl::StdinLines::line, &preview,
                     [&preview](const std::string& text) { preview.command(QByteArray::fromStdString(text)); });
    // The studio went away or let the preview go.
    QObject::connect(&input, &vlm::hostctl::StdinLines::ended, &preview, []() { vlm::preview::leave(0); });
    preview.start(arguments.at(1));
    return QCoreApplication::exec();
}
