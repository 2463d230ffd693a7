#include "xvfb_server.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

namespace vlm::test {

XvfbServer::XvfbServer(int width, int height)
{
    // Spread parallel test programs over different display numbers.
    const int first = 100 + static_cast<int>(::getpid() % 400);
    for (int candidate = first; candidate < first + 50; ++candidate) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(candidate)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(candidate)))
            continue;
        _number = candidate;
        break;
    }
    if (_number < 0) {
        _error = QStringLiteral("no free X display number");
        return;
    }
    _process = std::make_unique<QProcess>();
    _process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -noreset: by default the server resets when its last client leaves, so a tool that polls
    // before the window manager has connected resets it under the window manager's feet.
    _process->start(QStringLiteral("Xvfb"),
                    {display(), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!_process->waitForStarted(5000)) {
        _error = QStringLiteral("Xvfb did not start: %1 (install it with scripts/setup)").arg(_process->errorString());
        return;
    }
    QDeadlineTimer deadline(10000);
    const auto socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(_number);
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || _process->state() != QProcess::Running) {
            _error = QStringLiteral("Xvfb %1 did not come up").arg(display());
            return;
        }
        QThread::msleep(20);
    }
    _running = true;
}

XvfbServer::~XvfbServer()
{
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->terminate();
        if (!_process->waitForFinished(5000))
            _process->kill();
        _process->waitForFinished(2000);
    }
}

}  // namespace vlm::test
