/*
 * Helpers that reach the studio's monitor window on an X display through external tools.
 * grabMonitor asks xdotool where the window named "Studio monitor" sits, has ImageMagick's import
 * crop that rectangle out of the root window into a file under the build tree, and loads the file
 * back as the picture. xdotool and click run xdotool commands against the same display. Every
 * child process gets the runner's environment with only DISPLAY replaced, so the tools act on the
 * given display.
 */
#include "monitor_window.h"

#include "support/appctl_process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace vlm::test {

namespace {

// Copies the whole system environment and overrides only DISPLAY, so PATH and the rest still let
// the tools be found.
QProcessEnvironment environmentOn(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

}  // namespace

std::optional<MonitorWindow> grabMonitor(const QString& display, const QString& savedAs)
{
    QProcess search;
    search.setProcessEnvironment(environmentOn(display));
    // getwindowgeometry --shell prints lines such as X=100 and Y=40, which the loop below parses;
    // other lines are ignored.
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Studio monitor"),
                                             QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
    // Only a timeout gives nullopt here; a search that finds nothing leaves origin at its default
    // (0,0), and the crop then starts at the screen's top-left corner.
    if (!search.waitForFinished(10000))
        return std::nullopt;
    MonitorWindow window;
    for (const QByteArray& line : search.readAllStandardOutput().split('\n')) {
        if (line.startsWith("X="))
            window.origin.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            window.origin.setY(line.mid(2).toInt());
    }
    const QString path = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/") + savedAs;
    // mkpath creates screenshots/ and any subfolder named in savedAs before import writes there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess shot;
    shot.setProcessEnvironment(environmentOn(display));
    // The crop geometry is AppctlProcess::kMonitorSize followed by +x+y of the found origin, for
    // example an origin of (100,40) appends +100+40.
    shot.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                          QStringLiteral("%1+%2+%3").arg(QString::fromLatin1(AppctlProcess::kMonitorSize))
                                              .arg(window.origin.x()).arg(window.origin.y()),
                                          path});
    // A timed-out import and a file QImage cannot read both give nullopt.
    if (!shot.waitForFinished(20000) || !window.picture.load(path))
        return std::nullopt;
    return window;
}

bool xdotool(const QString& display, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environmentOn(display));
    tool.start(QStringLiteral("xdotool"), arguments);
    // Success needs all three: finished within 10 s, no crash and exit code 0.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool click(const QString& display, QPoint at)
{
    // The point is in screen coordinates, so callers add the window's origin themselves; button 1
    // is the left button.
    return xdotool(display, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("click"), QStringLiteral("1")});
}

}  // namespace vlm::test
