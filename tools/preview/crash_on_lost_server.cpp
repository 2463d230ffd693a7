/*
 * Installs crash signal handlers that separate a crash caused by a vanished PulseAudio server from
 * any other crash. The server socket's address is resolved and stored in advance, so the handler
 * only tries a connection. It then either reports noAudioOutput and exits with 1, or lets the
 * signal take its default course.
 */
#include "crash_on_lost_server.h"

#include <QByteArray>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vlm::preview {

namespace {

sockaddr_un serverAddress{};
bool hasServerAddress = false;

// The native socket as libpulse finds it: PULSE_SERVER when it names one socket, else the
// runtime folder's.
QByteArray serverSocketPath()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    // PULSE_SERVER set to unix:/run/p/native yields /run/p/native. A value with spaces or a
    // non-unix server yields no path, which leaves the hook off.
    if (!server.isEmpty())
        return server.startsWith("unix:") && !server.contains(' ') ? server.mid(5) : QByteArray();
    if (const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH"); !runtime.isEmpty())
        return runtime + "/native";
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        return runtime + "/pulse/native";
    return {};
}

// Only async-signal-safe calls from here on.
bool serverAnswers()
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // If no socket can be made, the server is treated as answering, so the crash stays a crash.
    if (probe < 0)
        return true;
    const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&serverAddress), sizeof serverAddress) == 0;
    ::close(probe);
    return answers;
}

void onCrash(int signal)
{
    if (hasServerAddress && !serverAnswers()) {
        static const char line[] = "\n{\"event\":\"error\",\"reason\":\"noAudioOutput\"}\n";
        [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, line, sizeof line - 1);
        ::_exit(1);
    }
    // Restoring the default action and re-raising makes the process die of the original signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void reportCrashesOnALostServerAsNoOutput()
{
    const QByteArray path = serverSocketPath();
    // The path must be shorter than sun_path, so the zero-initialised address keeps a terminating
    // zero.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof serverAddress.sun_path)
        return;
    serverAddress.sun_family = AF_UNIX;
    std::memcpy(serverAddress.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    hasServerAddress = true;
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(signal, &onCrash);
}

}  // namespace vlm::preview
