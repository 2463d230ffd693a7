/*
 * Runs the studio binary as a child process with a given environment and watches it through screen
 * grabs taken at a fixed offset on the display. start must succeed before quit, processId or
 * errorOutput mean anything; the destructor kills a process still running. waitFor repeats grab
 * and classify until the wanted picture appears, and sparseGrab copies only the rows and column
 * that classify reads. xdotool and windowId run helper processes with the same stored environment.
 */
#include "studio_process.h"

#include "support/wait_until.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <csignal>

namespace vlm::test {

namespace {

// Without a window manager the window sits exactly where the studio puts it.
constexpr int kWindowX = 10;
constexpr int kWindowY = 10;

}  // namespace

// The environment is kept so that the xdotool helpers run with the same variables as the studio.
StudioProcess::StudioProcess(QProcessEnvironment environment) : _environment(std::move(environment))
{
    _process.setProcessEnvironment(_environment);
}

StudioProcess::~StudioProcess()
{
    // Kills only a process still running, then waits up to 5 s for it to end.
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

bool StudioProcess::start()
{
    _process.start(QStringLiteral(VELMORANT_BIN_DIR "/velmorant"), {});
    return _process.waitForStarted(5000);
}

bool StudioProcess::quit()
{
    ::kill(static_cast<pid_t>(_process.processId()), SIGTERM);
    // True only when the process ends within 10 s, exits normally and returns code 0; a crash or a
    // timeout gives false.
    return _process.waitForFinished(10000) && _process.exitStatus() == QProcess::NormalExit &&
           _process.exitCode() == 0;
}

qint64 StudioProcess::processId() const
{
    return _process.processId();
}

QString StudioProcess::windowId() const
{
    QProcess search;
    search.setProcessEnvironment(_environment);
    // The name pattern matches only a window titled exactly VELMORANT.
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^VELMORANT$")});
    search.waitForFinished(5000);
    // Keeps the first line of output; if no window matched, the result is empty.
    return QString::fromUtf8(search.readAllStandardOutput()).split('\n').value(0).trimmed();
}

QImage StudioProcess::grab(int width, int height) const
{
    // Converted to RGB32 so that pixel comparisons with opaque 0xFF… values behave the same for
    // every grab.
    return QGuiApplication::primaryScreen()->grabWindow(0, kWindowX, kWindowY, width, height).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QImage StudioProcess::sparseGrab(int width, int height) const
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Pixels that are not grabbed stay magenta; for 1280×720 only rows 4, 360 and 718 and column
    // 600 are real.
    picture.fill(Qt::magenta);
    QPainter painter(&picture);
    QScreen* screen = QGuiApplication::primaryScreen();
    for (const int y : {4, height / 2, height - 2})
        painter.drawPixmap(0, y, screen->grabWindow(0, kWindowX, kWindowY + y, width, 1));
    const int x = width / 2 - 40;
    painter.drawPixmap(x, 0, screen->grabWindow(0, kWindowX + x, kWindowY, 1, height));
    return picture;
}

bool StudioProcess::waitFor(StartPicture kind, int timeoutMs, QImage* last, int width) const
{
    QImage picture;
    const bool seen = waitUntil(
        [&]() {
            picture = grab(width);
            return classify(picture) == kind;
        },
        timeoutMs);
    // `last` receives the final grab even after a timeout, so a caller can save what was seen.
    if (last != nullptr)
        *last = picture;
    return seen;
}

bool StudioProcess::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(_environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // False on a timeout or a nonzero exit code.
    return tool.waitForFinished(5000) && tool.exitCode() == 0;
}

bool StudioProcess::resize(int width, int height) const
{
    const QString window = windowId();
    // With no window found, resize fails without running xdotool.
    return !window.isEmpty() && xdotool({QStringLiteral("windowsize"), window, QString::number(width),
                                         QString::number(height)});
}

QString StudioProcess::errorOutput()
{
    return QString::fromUtf8(_process.readAllStandardError());
}

bool saveScreenshot(const QImage& picture, const QString& name)
{
    const QString path = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/start/") + name;
    // Creates any subfolder named in `name`, such as pane/, before saving.
    QDir().mkpath(QFileInfo(path).path());
    return picture.save(path);
}

}  // namespace vlm::test
