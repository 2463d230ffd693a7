#pragma once

#include "support/network_namespace_rig.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace vlm::test {

struct CapturedDatagram {
    QString source;
    quint16 sourcePort = 0;
    QString destination;
    quint16 destinationPort = 0;
    QByteArray payload;
};

// Records the UDP datagrams on a host's eth0 with tcpdump, and reads them back from the
// capture file when stopped.
class UdpCapture {
public:
    UdpCapture(const NetworkNamespaceRig& rig, int host, quint16 port);
    ~UdpCapture();

    // Empty when tcpdump listens and, once stopped, when it kept every datagram it saw.
    const QString& error() const { return _error; }
    std::vector<CapturedDatagram> stop();
    // What tcpdump has written so far, while it runs.
    std::vector<CapturedDatagram> captured() const;

    // The IPv4/UDP datagrams of an Ethernet pcap file.
    static std::vector<CapturedDatagram> readPcap(const QByteArray& file);

private:
    QTemporaryDir _folder;
    QProcess _tcpdump;
    QString _error;
};

}  // namespace vlm::test
