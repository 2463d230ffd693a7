/*
 * Runs a private PulseAudio daemon inside a temporary folder and points this process's
 * PULSE_SERVER and PULSE_RUNTIME_PATH at it until destruction, when they are restored. The
 * constructor and restart both call launch and then configure. launch starts pulseaudio with two
 * null sinks and a unix socket, then polls pactl info until the daemon answers. configure sets the
 * default sink and source, then keepSinksAwake starts one pacat per sink and polls until both
 * sinks report a low latency. The chain stops at the first failure, which it records in _error.
 * The destructor and kill end the keepers before the daemon.
 */
#include "pulse_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace vlm::test {

namespace {

// One limit serves both waits: the daemon answering pactl info and both sinks waking up. At 20 or
// 50 ms per poll, that is about 500 or 200 tries.
constexpr int kPulseStartLimitMs = 10000;

}  // namespace

PulseServer::PulseServer()
{
    // With no folder, the environment is left alone and _running stays false. The destructor
    // checks the same condition, so it never restores values it did not save.
    if (!_directory.isValid()) {
        _error = QStringLiteral("cannot create a private runtime folder: %1").arg(_directory.errorString());
        return;
    }
    // Presence is saved apart from the value because qgetenv gives an empty array both for an
    // unset variable and for one set to empty. The destructor uses the flag to choose between
    // putting the value back and unsetting it.
    _hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    _previousServer = qgetenv("PULSE_SERVER");
    _hadRuntimePath = qEnvironmentVariableIsSet("PULSE_RUNTIME_PATH");
    _previousRuntimePath = qgetenv("PULSE_RUNTIME_PATH");
    // Set in this process before launch, so the pactl and pacat children inherit it and reach this
    // daemon's socket.
    qputenv("PULSE_SERVER", QByteArray("unix:") + _directory.filePath(QStringLiteral("native")).toUtf8());
    qputenv("PULSE_RUNTIME_PATH", _directory.filePath(QStringLiteral("pulse")).toUtf8());
    // configure runs only if launch succeeded, by && short-circuit.
    _running = launch() && configure();
}

PulseServer::~PulseServer()
{
    // Keepers are ended first. The daemon then gets SIGTERM and 5 s to exit, then SIGKILL and a
    // further 2 s wait.
    endKeepers();
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->terminate();
        if (!_process->waitForFinished(5000)) {
            _process->kill();
            _process->waitForFinished(2000);
        }
    }
    // Mirrors the constructor's early return: without a valid folder the previous values were
    // never read.
    if (!_directory.isValid()) {
        return;
    }
    if (_hadServer) {
        qputenv("PULSE_SERVER", _previousServer);
    } else {
        qunsetenv("PULSE_SERVER");
    }
    if (_hadRuntimePath) {
        qputenv("PULSE_RUNTIME_PATH", _previousRuntimePath);
    } else {
        qunsetenv("PULSE_RUNTIME_PATH");
    }
}

void PulseServer::kill()
{
    // Unlike the destructor, no SIGTERM is tried and the environment keeps pointing at the folder,
    // so restart reuses the same socket path.
    endKeepers();
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(5000);
    }
    _running = false;
}

bool PulseServer::restart()
{
    kill();
    // Cleared so a message from the earlier run does not outlive a successful restart. launch
    // replaces _process, which destroys the killed QProcess.
    _error.clear();
    _running = launch() && configure();
    return _running;
}

bool PulseServer::launch()
{
    const QString socket = _directory.filePath(QStringLiteral("native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), _directory.path());
    // Cookie and state files stay in the private folder too.
    environment.insert(QStringLiteral("HOME"), _directory.path());
    // Only the daemon's own environment loses PULSE_SERVER; this process still carries it for the
    // pactl and pacat tools.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    _process = std::make_unique<QProcess>();
    _process->setProcessEnvironment(environment);
    _process->setStandardOutputFile(QProcess::nullDevice());
    // Appended, not truncated, so after a restart logTail still reads the latest lines.
    _process->setStandardErrorFile(_directory.filePath(QStringLiteral("daemon.log")), QIODevice::Append);
    // -n skips the default configuration script so only the listed modules load. --daemonize=no
    // keeps the daemon a child that QProcess can watch. --exit-idle-time=-1 stops it exiting while
    // no client is connected.
    _process->start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--load=module-null-sink sink_name=out rate=48000 "
                                    "sink_properties=device.description=Output"),
                     QStringLiteral("--load=module-null-sink sink_name=mic rate=48000 "
                                    "sink_properties=device.description=Microphone"),
                     QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    if (!_process->waitForStarted(5000)) {
        _error = QStringLiteral("pulseaudio did not start: %1 (install it with scripts/setup)")
                     .arg(_process->errorString());
        return false;
    }
    QDeadlineTimer deadline(kPulseStartLimitMs);
    // A successful pactl is the readiness signal. Each try has its own 5 s limit, so the loop can
    // overrun the 10 s deadline by up to that much.
    while (!pactl({QStringLiteral("info")})) {
        // Checked before the deadline, so a daemon that died is reported at once with its log
        // instead of after 10 s.
        if (_process->state() != QProcess::Running) {
            _error = QStringLiteral("pulseaudio exited at start-up: %1").arg(logTail());
            return false;
        }
        if (deadline.hasExpired()) {
            _error = QStringLiteral("pulseaudio did not answer on %1 within %2 ms: %3")
                         .arg(socket)
                         .arg(kPulseStartLimitMs)
                         .arg(logTail());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool PulseServer::configure()
{
    QProcess tool;
    // The two commands run in order, and the first that times out, crashes or exits non-zero ends
    // configure with its stderr. The default source is the monitor of "mic", so it carries
    // whatever plays into that sink.
    for (const QStringList& arguments : {QStringList{QStringLiteral("set-default-sink"), QStringLiteral("out")},
                                         QStringList{QStringLiteral("set-default-source"), QStringLiteral("mic.monitor")}}) {
        tool.start(QStringLiteral("pactl"), arguments);
        if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            _error = QStringLiteral("pactl %1 failed: %2").arg(arguments.join(QLatin1Char(' ')),
                                                               QString::fromUtf8(tool.readAllStandardError()));
            return false;
        }
    }
    // Keepers start only after the defaults are in place.
    return keepSinksAwake();
}

bool PulseServer::keepSinksAwake()
{
    // A keeper that fails to start returns at once. Keepers already started stay in _keepers, so
    // endKeepers still stops them.
    for (const QString& sink : {QStringLiteral("out"), QStringLiteral("mic")}) {
        auto keeper = std::make_unique<QProcess>();
        keeper->setStandardOutputFile(QProcess::nullDevice());
        keeper->setStandardErrorFile(QProcess::nullDevice());
        // /dev/zero read as float32le is silence that never ends.
        keeper->start(QStringLiteral("pacat"),
                      {QStringLiteral("--playback"), QStringLiteral("-d"), sink, QStringLiteral("--raw"),
                       QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=20"), QStringLiteral("/dev/zero")});
        if (!keeper->waitForStarted(5000)) {
            _error = QStringLiteral("pacat did not start: %1").arg(keeper->errorString());
            return false;
        }
        _keepers.push_back(std::move(keeper));
    }
    // Every sink reports a small latency once it has woken up for the keepers.
    const QRegularExpression latency(QStringLiteral("\\bLatency: (\\d+) usec"));
    QDeadlineTimer deadline(kPulseStartLimitMs);
    for (;;) {
        // A failed pactl gives empty text, which has no matches, so the loop just tries again.
        const QString sinks = QString::fromUtf8(pactl({QStringLiteral("list"), QStringLiteral("sinks")}).value_or(""));
        int awake = 0;
        for (auto match = latency.globalMatch(sinks); match.hasNext();) {
            // 100000 usec is 100 ms. For example, "Latency: 20000 usec" counts as awake, while a
            // sink still sleeping near its 2 s latency, say "Latency: 2000000 usec", does not.
            awake += match.next().captured(1).toLongLong() < 100000 ? 1 : 0;
        }
        // Both sinks must report awake; one alone keeps polling.
        if (awake == 2) {
            return true;
        }
        if (deadline.hasExpired()) {
            _error = QStringLiteral("the null sinks did not wake up: %1").arg(sinks);
            return false;
        }
        QThread::msleep(50);
    }
}

void PulseServer::endKeepers()
{
    for (const auto& keeper : _keepers) {
        // SIGKILL, then up to 2 s each for the exit. clear destroys the QProcess objects.
        keeper->kill();
        keeper->waitForFinished(2000);
    }
    _keepers.clear();
}

std::optional<QByteArray> PulseServer::pactl(const QStringList& arguments) const
{
    QProcess tool;
    tool.start(QStringLiteral("pactl"), arguments);
    // A timeout after 5 s, a crash and a non-zero exit all give nullopt. Otherwise stdout is
    // returned, possibly empty.
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

QString PulseServer::logTail() const
{
    QFile log(_directory.filePath(QStringLiteral("daemon.log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(no log)");
    }
    // Only the last 2000 bytes, so a long log stays readable inside an error message.
    return QString::fromUtf8(log.readAll().right(2000));
}

}  // namespace vlm::test
