/*
 * Decides whether the test program may run on this network. refusesToRunHere() lets listing runs
 * through, and also runs inside a rig host namespace. Otherwise it reads the kernel's IPv4 and
 * IPv6 route tables and refuses when defaultRouteInterface() finds a default route that is not a
 * reject route. Rig membership is checked by comparing the device and inode of this process's
 * network namespace with those of the rig-named entries under /run/netns.
 */
#include "support/isolated_network.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <sys/stat.h>

#include <cstdio>

namespace vlm::test {

namespace {

// The route flag bit that marks a reject route; a route carrying it is not counted as a way out.
constexpr unsigned kRejectRouteFlag = 0x0200;

QByteArray readWhole(const char* path)
{
    QFile file(QString::fromLatin1(path));
    // A file that cannot be read gives empty text, which holds no route and so lets the tests run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> fieldsOf(const QByteArray& line)
{
    // simplified() collapses runs of whitespace and trims the ends, so split(' ') gives the
    // columns without empty fields.
    return line.simplified().split(' ');
}

// An unreachable or prohibited route leads nowhere.
bool leadsOut(const QByteArray& hexFlags)
{
    bool isNumber = false;
    // The flags are hex text; a field that does not parse counts as no way out.
    const unsigned flags = hexFlags.toUInt(&isNumber, 16);
    return isNumber && !(flags & kRejectRouteFlag);
}

// A rig's hosts have default routes of their own, for broadcasts between them; they lead
// only to the rig's bridge.
bool isInsideARigHost()
{
    struct stat own {};
    // Without the namespace file there is nothing to compare, so the process counts as outside any
    // rig.
    if (::stat("/proc/self/ns/net", &own) != 0)
        return false;
    const QDir folder(QStringLiteral("/run/netns"));
    const QStringList names =
        folder.entryList({QString::fromLatin1(kRigNamespacePrefix) + QLatin1Char('*')}, QDir::Files | QDir::System);
    for (const QString& name : names) {
        struct stat rigHost {};
        // Two paths name the same namespace exactly when their device and inode agree.
        if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &rigHost) == 0 && rigHost.st_dev == own.st_dev &&
            rigHost.st_ino == own.st_ino)
            return true;
    }
    return false;
}

}  // namespace

QString defaultRouteInterface(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names them.
    const QList<QByteArray> ipv4Lines = ipv4Routes.split('\n');
    // Starts at 1 to skip the header. A default route has destination and mask 00000000. For
    // example, "eth0 00000000 0102A8C0 0003 0 0 0 00000000" has flags 0x0003, without bit 0x0200,
    // so eth0 is returned.
    for (qsizetype i = 1; i < ipv4Lines.size(); ++i) {
        const QList<QByteArray> fields = fieldsOf(ipv4Lines[i]);
        if (fields.size() >= 8 && fields[1] == "00000000" && fields[7] == "00000000" && leadsOut(fields[3]))
            return QString::fromLatin1(fields[0]);
    }
    // Destination, its prefix length, source, its length, next hop, metric, refs, use, flags, iface.
    for (const QByteArray& line : ipv6Routes.split('\n')) {
        const QList<QByteArray> fields = fieldsOf(line);
        // The IPv6 table has no header. The default route has a destination of 32 zeros and prefix
        // length 00. A row with flags 00200200 has the 0x0200 bit set and is skipped.
        if (fields.size() >= 10 && fields[0] == QByteArray(32, '0') && fields[1] == "00" && leadsOut(fields[8]))
            return QString::fromLatin1(fields[9]);
    }
    return {};
}

bool isListingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // startsWith also matches the flag when it is written with a value.
        if (QByteArray(argv[i]).startsWith("--gtest_list_tests"))
            return true;
    }
    return false;
}

bool refusesToRunHere(int argc, char** argv)
{
    // Listing runs and rig hosts are let through before any route table is read.
    if (isListingOnly(argc, argv) || isInsideARigHost())
        return false;
    const QString interface =
        defaultRouteInterface(readWhole("/proc/net/route"), readWhole("/proc/net/ipv6_route"));
    // With only loopback, or only reject-route defaults, the result is empty and the run goes
    // ahead.
    if (interface.isEmpty())
        return false;
    std::fprintf(stderr,
        "%s: refusing to run: this network has a default route (via %s), and the tests start "
        "studios that broadcast on their network. Run them where only loopback exists: "
        "scripts/test, or scripts/isolated %s [arguments].\n",
        argv[0], qPrintable(interface), argv[0]);
    return true;
}

}  // namespace vlm::test
