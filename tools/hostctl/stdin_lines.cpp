/*
 * Watches standard input with a socket notifier and reads whatever is available. Each
 * newline-terminated piece is emitted without its newline, and any partial line is kept until more
 * arrives.
 */
#include "stdin_lines.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace vlm::hostctl {

StdinLines::StdinLines(QObject* parent) : QObject(parent)
{
    _notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &StdinLines::readAvailable);
}

void StdinLines::readAvailable()
{
    char buffer[65536];
    const auto count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // An interrupted or not-yet-ready read is skipped, and the notifier fires again later.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of file or a read error disables the notifier and emits a final unterminated line before
    // ended. "a\nb" at end of file yields "a", then "b".
    if (count <= 0) {
        _notifier->setEnabled(false);
        if (!_pending.empty())
            emit line(std::exchange(_pending, {}));
        emit ended();
        return;
    }
    _pending.append(buffer, static_cast<std::size_t>(count));
    std::size_t newline;
    while ((newline = _pending.find('\n')) != std::string::npos) {
        std::string text = _pending.substr(0, newline);
        _pending.erase(0, newline + 1);
        emit line(text);
    }
}

}  // namespace vlm::hostctl
