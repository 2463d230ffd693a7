/*
 * Runs tcpdump in one rig host's network namespace to record UDP to one port into a pcap file in a
 * private temporary folder, then parses that file itself. The constructor waits until tcpdump says
 * it listens. captured() can read the file while tcpdump runs, because -U writes each packet out
 * as it is saved. stop() ends tcpdump and turns its drop report into an error; every failure is
 * kept in _error, never thrown.
 */
#include "support/udp_capture.h"

#include "support/wait_until.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QtEndian>

namespace vlm::test {

UdpCapture::UdpCapture(const NetworkNamespaceRig& rig, int host, quint16 port)
{
    QStringList command = rig.execPrefix(host);
    // The veth offloads make libpcap size each ring frame for 64 KiB, so its default 2 MiB ring
    // holds only 32 datagrams: a sweep's burst overflows it whenever tcpdump waits for a core.
    command << "tcpdump" << "--immediate-mode" << "-B" << "65536" << "-Z" << "root" << "-i" << "eth0" << "-n" << "-U"
            << "-w" << _folder.filePath("capture.pcap") << "udp" << "port" << QString::number(port);
    _tcpdump.start(command.first(), command.mid(1));
    QByteArray said;
    // tcpdump prints "listening on" to stderr once the capture is open; the wait also ends if
    // tcpdump exits, so a failed start does not cost the full ten seconds.
    const bool isListening = waitUntil(
        [&]() {
            said += _tcpdump.readAllStandardError();
            return said.contains("listening on") || _tcpdump.state() == QProcess::NotRunning;
        },
        10000);
    // isListening is also true when tcpdump quit, hence the second look at what it said.
    if (!isListening || !said.contains("listening on"))
        _error = QStringLiteral("tcpdump did not start: ") + QString::fromLocal8Bit(said);
}

UdpCapture::~UdpCapture()
{
    if (_tcpdump.state() != QProcess::NotRunning) {
        _tcpdump.kill();
        _tcpdump.waitForFinished(5000);
    }
}

std::vector<CapturedDatagram> UdpCapture::stop()
{
    // What was sent just now may still be on its way to tcpdump.
    pumpEvents(200);
    // terminate lets tcpdump close the file and print its statistics on stderr, where the drop
    // count is read.
    _tcpdump.terminate();
    _tcpdump.waitForFinished(5000);
    const QString said = QString::fromLocal8Bit(_tcpdump.readAllStandardError());
    const QRegularExpressionMatch dropped = QRegularExpression(QStringLiteral("(\\d+) packets? dropped by kernel")).match(said);
    // For example "0 packets dropped by kernel" leaves _error as it was, while "3 packets dropped
    // by kernel" sets it to a miss of 3.
    if (!dropped.hasMatch())
        _error = QStringLiteral("tcpdump did not report its drops: ") + said;
    else if (dropped.captured(1) != QStringLiteral("0"))
        _error = QStringLiteral("tcpdump missed %1 datagrams").arg(dropped.captured(1));
    return captured();
}

std::vector<CapturedDatagram> UdpCapture::captured() const
{
    QFile file(_folder.filePath("capture.pcap"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A record still being written is left out: it ends past the end of the file.
    return readPcap(file.readAll());
}

std::vector<CapturedDatagram> UdpCapture::readPcap(const QByteArray& file)
{
    // A 24-byte global header, then records of a 16-byte header and the frame; only the
    // little-endian magic is accepted, so other pcap byte orders yield no datagrams.
    constexpr int kFileHeader = 24;
    constexpr int kRecordHeader = 16;
    constexpr int kEthernetHeader = 14;
    std::vector<CapturedDatagram> datagrams;
    const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
    if (file.size() < kFileHeader || qFromLittleEndian<quint32>(bytes) != 0xa1b2c3d4u)
        return datagrams;
    qsizetype offset = kFileHeader;
    while (offset + kRecordHeader <= file.size()) {
        const quint32 length = qFromLittleEndian<quint32>(bytes + offset + 8);
        const qsizetype frame = offset + kRecordHeader;
        offset = frame + length;
        // A cut-off record, or one shorter than 14 + 20 + 8 = 42 bytes of Ethernet, minimal IPv4
        // and UDP headers, ends the read.
        if (offset > file.size() || length < kEthernetHeader + 20 + 8)
            break;
        const uchar* ip = bytes + frame + kEthernetHeader;
        // EtherType 0x0800 is IPv4 and protocol 17 is UDP; other frames are skipped.
        if (qFromBigEndian<quint16>(bytes + frame + 12) != 0x0800 || ip[9] != 17)
            continue;
        // The header length is counted in 32-bit words: a low nibble of 5 gives 20 bytes.
        const int ipHeader = (ip[0] & 0x0f) * 4;
        const quint16 total = qFromBigEndian<quint16>(ip + 2);
        if (kEthernetHeader + total > int(length) || ipHeader + 8 > total)
            continue;
        const uchar* udp = ip + ipHeader;
        CapturedDatagram datagram;
        datagram.source = QHostAddress(qFromBigEndian<quint32>(ip + 12)).toString();
        datagram.destination = QHostAddress(qFromBigEndian<quint32>(ip + 16)).toString();
        datagram.sourcePort = qFromBigEndian<quint16>(udp);
        datagram.destinationPort = qFromBigEndian<quint16>(udp + 2);
        // The length comes from the IP total, so Ethernet padding is left out: a total of 60 with
        // a 20-byte header gives 60 - 20 - 8 = 32 payload bytes.
        datagram.payload = QByteArray(reinterpret_cast<const char*>(udp + 8), total - ipHeader - 8);
        datagrams.push_back(datagram);
    }
    return datagrams;
}

}  // namespace vlm::test
