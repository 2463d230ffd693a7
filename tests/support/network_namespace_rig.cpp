/*
 * Builds and tears down a LAN of Linux network namespaces by running the ip command. The
 * constructor first deletes namespaces left behind by dead test processes. It then makes a switch
 * namespace with a bridge, and for each host a namespace joined to that bridge by a veth pair
 * whose eth0 end gets the host's address. Each step runs only while _error is empty, so the first
 * failing command is the one reported. Only namespaces that were actually created are recorded for
 * the destructor to delete.
 */
#include "support/network_namespace_rig.h"

#include "support/isolated_network.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <atomic>

#include <unistd.h>

namespace vlm::test {

namespace {

bool runProgram(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Each command gets fifteen seconds; one that hangs is killed and counts as a failure.
    const bool finished = process.waitForFinished(15000);
    // Channels are merged, so error messages are part of the output read here.
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (!finished)
        process.kill();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

std::optional<QString> NetworkNamespaceRig::unavailableReason()
{
    // Creating namespaces needs effective user id 0.
    if (::geteuid() != 0)
        return QStringLiteral("network namespaces need root; this run is not root");
    QString output;
    // Listing namespaces changes nothing; its failure shows that ip netns cannot be used here.
    if (!runProgram(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")}, &output))
        return QStringLiteral("`ip netns` does not work here: ") + output;
    return std::nullopt;
}

NetworkNamespaceRig::NetworkNamespaceRig(Options options) : _options(options)
{
    // Static and atomic, so each rig in the process gets a distinct number, even when rigs are
    // made from several threads.
    static std::atomic<int> counter{0};
    _removeLeftovers();
    // The prefix is the rig marker, the process id, an x and the counter: pid 4321 with counter 0
    // gives vlmlan4321x0. _removeLeftovers() reads the pid back out of this form.
    _prefix = QStringLiteral("%1%2x%3").arg(kRigNamespacePrefix).arg(::getpid()).arg(counter++);
    const QString switchName = _prefix + QStringLiteral("sw");
    QString output;
    const auto step = [&](const QStringList& arguments) {
        if (!_error.isEmpty())
            return;
        if (!_runIp(arguments, &output))
            _error = QStringLiteral("ip %1: %2").arg(arguments.join(' '), output);
    };
    // A name is recorded only when its add succeeded, so the destructor deletes only namespaces
    // this rig made. After an earlier failure the add is skipped and nothing is recorded.
    const auto addNamespace = [&](const QString& name) {
        step({QStringLiteral("netns"), QStringLiteral("add"), name});
        if (_error.isEmpty())
            _created.append(name);
    };
    addNamespace(switchName);
    step({"-n", switchName, "link", "add", "br0", "type", "bridge"});
    step({"-n", switchName, "link", "set", "br0", "up"});
    for (int host = 0; host < _options.hostCount; ++host) {
        const QString name = namespaceName(host);
        const QString port = QStringLiteral("port%1").arg(host);
        addNamespace(name);
        // One command makes the veth pair, with eth0 in the host namespace and its peer portN in
        // the switch namespace.
        step({"link", "add", "eth0", "netns", name, "type", "veth", "peer", "name", port, "netns", switchName});
        step({"-n", switchName, "link", "set", port, "master", "br0"});
        step({"-n", switchName, "link", "set", port, "up"});
        step({"-n", name, "addr", "add", _addressWithPrefix(host), "dev", "eth0"});
        // Loopback is brought up as well, because a new namespace starts with it down.
        step({"-n", name, "link", "set", "lo", "up"});
        step({"-n", name, "link", "set", "eth0", "up"});
        if (_options.hasDefaultRoute)
            step({"-n", name, "route", "add", "default", "dev", "eth0"});
    }
}

NetworkNamespaceRig::~NetworkNamespaceRig()
{
    // Deleting a namespace removes the interfaces inside it, and with them the veth pairs into the
    // switch.
    for (const QString& name : _created)
        _runIp({QStringLiteral("netns"), QStringLiteral("del"), name});
}

QString NetworkNamespaceRig::namespaceName(int host) const
{
    return _prefix + QStringLiteral("h%1").arg(host);
}

QString NetworkNamespaceRig::address(int host) const
{
    return _addressWithPrefix(host).section('/', 0, 0);
}

QString NetworkNamespaceRig::_addressWithPrefix(int host) const
{
    if (host < _options.addresses.size())
        return _options.addresses[host];
    return QStringLiteral("10.77.0.%1/24").arg(host + 1);
}

QStringList NetworkNamespaceRig::execPrefix(int host) const
{
    return {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), namespaceName(host)};
}

bool NetworkNamespaceRig::run(int host, const QString& command, QString* output) const
{
    // Drops the leading ip because runProgram takes the program separately. The command goes
    // through sh -c, so it may use pipes and redirection.
    QStringList arguments = execPrefix(host).mid(1);
    arguments << QStringLiteral("sh") << QStringLiteral("-c") << command;
    return runProgram(QStringLiteral("ip"), arguments, output);
}

bool NetworkNamespaceRig::_runIp(const QStringList& arguments, QString* output)
{
    return runProgram(QStringLiteral("ip"), arguments, output);
}

void NetworkNamespaceRig::_removeLeftovers()
{
    // Rigs of test processes that died without tearing down: vlmlan<pid>x<n>…
    const QStringList names = QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String(kRigNamespacePrefix)))
            continue;
        // For vlmlan4321x0, the text between the marker and the first x is 4321.
        const QString pid = name.mid(int(qstrlen(kRigNamespacePrefix))).section('x', 0, 0);
        bool isNumber = false;
        pid.toInt(&isNumber);
        // A rig is removed only when its pid part is a number and /proc has no entry for that
        // process; other names are left alone.
        if (isNumber && !QDir(QStringLiteral("/proc/") + pid).exists())
            _runIp({QStringLiteral("netns"), QStringLiteral("del"), name});
    }
}

}  // namespace vlm::test
