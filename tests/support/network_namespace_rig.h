#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace vlm::test {

// A small LAN of network namespaces for tests: every host namespace has one interface named
// eth0 (as a real adapter is named, so the address ranking treats it as one) with an address
// (10.77.0.<host + 1>/24 unless told otherwise), all joined by one bridge in a switch namespace. Names are unique per
// process and rig, so suites may run side by side; everything is removed when the rig goes,
// also when a test fails, and rigs left behind by a killed test run are removed on the next.
class NetworkNamespaceRig {
public:
    struct Options {
        int hostCount = 2;
        // Without a default route every send to 255.255.255.255 fails with "network unreachable":
        // the rig then stands for a LAN that blocks broadcasts.
        bool hasDefaultRoute = true;
        // The address/prefix of each host's eth0; the default is 10.77.0.<host + 1>/24.
        QStringList addresses;
    };

    // Why no rig can be made here (not root, no `ip netns`), or none when it can.
    static std::optional<QString> unavailableReason();

    explicit NetworkNamespaceRig(Options options);
    ~NetworkNamespaceRig();
    NetworkNamespaceRig(const NetworkNamespaceRig&) = delete;
    NetworkNamespaceRig& operator=(const NetworkNamespaceRig&) = delete;

    // Empty when every namespace, link, address and route is in place.
    const QString& error() const { return _error; }

    QString namespaceName(int host) const;
    // The host's IPv4 address without the prefix.
    QString address(int host) const;
    // The words that run a program inside a host: ip netns exec <name>.
    QStringList execPrefix(int host) const;
    // Runs a shell command inside a host and waits for it; false (with the output in error) on failure.
    bool run(int host, const QString& command, QString* output = nullptr) const;

private:
    QString _addressWithPrefix(int host) const;
    static bool _runIp(const QStringList& arguments, QString* output = nullptr);
    static void _removeLeftovers();

    Options _options;
    QString _prefix;
    QStringList _created;
    QString _error;
};

}  // namespace vlm::test

// Rig tests skip with the reason where no rig can be made (not root, no `ip netns`).
#define SKIP_WITHOUT_NAMESPACES()                                                                   \
    if (const auto reason = ::vlm::test::NetworkNamespaceRig::unavailableReason())                  \
    GTEST_SKIP() << "skipped, needs network namespaces: " << reason->toStdString()

#define ASSERT_RIG(rig) ASSERT_TRUE((rig).error().isEmpty()) << (rig).error().toStdString()
