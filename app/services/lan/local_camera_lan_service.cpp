/*
 * Runs one UDP socket on the control port and everything sent or received through it. start()
 * stops any earlier run, then binds the socket; a node starts its hello timer and broadcasts a
 * hello, while any other role except off starts the discovery timer and runs one sweep plus a
 * broadcast ping. Each arriving datagram is decoded and passed to LanMessageReader; any resulting
 * event is published, and a hello answer or ping back may follow, limited per source address.
 * _generation is bumped by stop, start and the destructor, so socket handlers and rebind
 * coroutines from an earlier run can tell they are stale.
 */
#include "services/lan/local_camera_lan_service.h"

#include "services/lan/lan_datagram.h"
#include "services/lan/lan_message_reader.h"
#include "services/lan/lan_messages.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vlm::app {

namespace {

// Datagrams read in one turn of the event loop; the socket asks again for the rest, so a flood
// waits in the socket's queue instead of holding the window (and the program picture) up.
constexpr int kDatagramsPerTurn = 4;

// Lists every interface with all of its addresses as text, IPv6 included. It never returns
// nullopt; _rankedLanIpv4 treats nullopt as an empty list.
std::optional<std::vector<LanInterface>> systemInterfaces()
{
    std::vector<LanInterface> interfaces;
    for (const QNetworkInterface& entry : QNetworkInterface::allInterfaces()) {
        LanInterface item{entry.name(), {}};
        for (const QNetworkAddressEntry& address : entry.addressEntries())
            item.addresses.append(address.ip().toString());
        interfaces.push_back(item);
    }
    return interfaces;
}

QString sourceText(const QHostAddress& address)
{
    bool isMapped = false;
    const quint32 ipv4 = address.toIPv4Address(&isMapped);
    return isMapped ? QHostAddress(ipv4).toString() : address.toString();
}

}  // namespace

LocalCameraLanService::LocalCameraLanService() : LocalCameraLanService(Environment{}) {}

// A missing clock falls back to wall-clock milliseconds and a missing interface list to
// systemInterfaces, so _now and _rankedLanIpv4 can call them unchecked. The timers are only
// configured here; start() runs them.
LocalCameraLanService::LocalCameraLanService(Environment environment, QObject* parent)
    : QObject(parent), _environment(std::move(environment))
{
    if (!_environment.nowMs)
        _environment.nowMs = []() { return QDateTime::currentMSecsSinceEpoch(); };
    if (!_environment.interfaces)
        _environment.interfaces = systemInterfaces;
    _helloTimer.setInterval(kHelloPeriodMs);
    _discoveryTimer.setInterval(kDiscoveryPeriodMs);
    connect(&_helloTimer, &QTimer::timeout, this, [this]() { _announceHello(); });
    connect(&_discoveryTimer, &QTimer::timeout, this, [this]() { requestDiscovery(); });
}

LocalCameraLanService::~LocalCameraLanService()
{
    // Makes any captured generation stale before the socket goes, so no close handler or pending
    // rebind acts on this run.
    ++_generation;
    _closeSocket();
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::start(QString localNodeId, LocalCameraRole role,
                                                                 std::optional<LocalCameraNode> node)
{
    QPointer<LocalCameraLanService> self(this);
    // Every start begins from a clean stop, so a second start replaces the socket instead of
    // adding one. self guards against the service being destroyed across the await.
    co_await stop();
    if (!self)
        co_return std::nullopt;
    // Taken after stop's own increment, so the handlers attached below carry the current value.
    const int generation = ++_generation;
    _role = role;
    _localNodeId = localNodeId;
    _snapshot = std::move(node);
    // The role and snapshot are still recorded, but no socket is bound, so every send becomes a
    // silent no-op.
    if (role == LocalCameraRole::off)
        co_return std::nullopt;
    QString error;
    QUdpSocket* socket = _bindSocket(&error);
    // The bind error goes back to the caller only; unlike a rebind, nothing is published.
    if (!socket)
        co_return error;
    _attachSocket(socket, generation);
    if (role == LocalCameraRole::node) {
        _helloTimer.start();
        // _lastHelloBroadcastMs survives stop, so a restart less than a second after the last
        // broadcast skips this first hello and waits for the timer.
        _announceHello();
    } else {
        _discoveryTimer.start();
        // start returns only after the first sweep and broadcast have gone out.
        co_await requestDiscovery();
    }
    co_return std::nullopt;
}

QCoro::Task<> LocalCameraLanService::stop()
{
    ++_generation;
    _helloTimer.stop();
    _discoveryTimer.stop();
    _closeSocket();
    _role = LocalCameraRole::off;
    // Clearing the spacing tables lets a restarted service answer every address at once. _snapshot
    // and _localNodeId are kept.
    _pingBackTimes.clear();
    _pingAnswerTimes.clear();
    co_return;
}

void LocalCameraLanService::updateSnapshot(std::optional<LocalCameraNode> node)
{
    // Stored in every role and state, so the next hello carries it; the announcement itself is
    // still subject to hello spacing.
    _snapshot = std::move(node);
    if (_role == LocalCameraRole::node && _socket)
        _announceHello();
}

QCoro::Task<> LocalCameraLanService::requestDiscovery()
{
    if (!_socket)
        co_return;
    QPointer<LocalCameraLanService> self(this);
    co_await _sweepUnicastPing();
    // The sweep pauses between bursts, and stop or a rebind can drop the socket meanwhile, so it
    // is checked again before the broadcast.
    if (!self || !_socket)
        co_return;
    _sendJson(LanMessages::ping(_localNodeId), LanDatagram::kBroadcastAddress, _environment.controlPort, false);
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::primaryLanIpv4()
{
    const QStringList ranked = _rankedLanIpv4();
    co_return ranked.isEmpty() ? std::nullopt : std::optional<QString>(ranked.first());
}

void LocalCameraLanService::sendPing(QString address, quint16 port, QString pairToken)
{
    _sendJson(LanMessages::ping(_localNodeId, pairToken), address, port, false);
}

// Other roles ignore the call without sending anything.
void LocalCameraLanService::sendHello(QString address, quint16 port)
{
    if (_role == LocalCameraRole::node)
        _sendHello(address, port);
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::sendPairRequest(QString controllerId,
                                                                           QString controllerName,
                                                                           LocalCameraNode node, QString pairingCode,
                                                                           QString pairToken, QString nonce)
{
    co_return co_await _sendToNode(node, LanMessages::pairRequest(QString::fromStdString(node.id), controllerId, controllerName,
                                                         pairingCode, nonce, pairToken));
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::sendPairResponse(QString address, quint16 port,
                                                                            QString targetControllerId, bool accepted,
                                                                            QString message, QString pairToken,
                                                                            LocalCameraNode node, QString nonce)
{
    co_return co_await _sendReported(LanMessages::pairResponse(targetControllerId, pairToken, accepted, message, node, nonce),
                                     address, port);
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::sendCommand(LocalCameraNode node, QString controllerId,
                                                                       QString pairToken,
                                                                       LocalCameraRemoteCommand command,
                                                                       std::optional<QString> cameraId,
                                                                       std::optional<bool> enabled)
{
    co_return co_await _sendToNode(node, LanMessages::command(QString::fromStdString(node.id), controllerId, pairToken, command,
                                                     cameraId, enabled));
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::sendNodeStatus(QString address, quint16 port,
                                                                          QString targetControllerId,
                                                                          QString pairToken, LocalCameraNode node)
{
    co_return co_await _sendReported(LanMessages::nodeStatus(targetControllerId, pairToken, node), address, port);
}

int LocalCameraLanService::sweepStartIndex(int sweepCounter, int targetCount)
{
    if (targetCount <= 0)
        return 0;
    // Each pass moves the start forward by 67 hosts, so no host is always pinged first. With 254
    // targets, counters 0 to 4 give 0, 67, 134, 201, then 268 % 254 = 14. The qint64 product keeps
    // a large counter from overflowing.
    return int((qint64(sweepCounter) * kSweepStartMultiplier) % targetCount);
}

QUdpSocket* LocalCameraLanService::_bindSocket(QString* error)
{
    auto* socket = new QUdpSocket(this);
    // Without DontShareAddress Qt sets SO_REUSEADDR, and a second instance on this host would
    // bind the same port and silently take half of the unicast traffic.
    if (!socket->bind(QHostAddress::AnyIPv4, _environment.controlPort, QAbstractSocket::DontShareAddress)) {
        *error = QStringLiteral("Cannot open UDP port %1: %2").arg(_environment.controlPort).arg(socket->errorString());
        delete socket;
        return nullptr;
    }
    return socket;
}

void LocalCameraLanService::_attachSocket(QUdpSocket* socket, int generation)
{
    // Both lambdas compare against _socket, so a replaced socket's late signals do nothing.
    connect(socket, &QUdpSocket::readyRead, this, [this, socket]() {
        if (socket == _socket)
            _handleSocketEvent();
    });
    connect(socket, &QUdpSocket::errorOccurred, this, [this, socket, generation]() {
        // Errors raised while _writeDatagram runs are judged by _sendJson, which reads the
        // socket's error itself.
        if (socket != _socket || _isWriting)
            return;
        // An error that leaves the socket unconnected counts as a close and leads to a rebind; any
        // other error is only reported.
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            _onSocketClosed(generation);
            return;
        }
        _onSocketError(socket);
    });
    _socket = socket;
}

void LocalCameraLanService::_closeSocket()
{
    if (QUdpSocket* socket = _socket) {
        // _socket is cleared before close, so any signal the close emits fails the identity
        // checks. deleteLater keeps this safe when called from inside one of the socket's own
        // signals.
        _socket = nullptr;
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
}

void LocalCameraLanService::_onSocketError(QUdpSocket* socket)
{
    const LanSocketError error{socket->error(), socket->errorString()};
    // Transient routing errors are dropped without an event; every other error is published as its
    // text.
    if (!LanSocketError::isTransientRoutingError(error))
        _events.publish(LocalCameraTransportError{error.message});
}

void LocalCameraLanService::_onSocketClosed(int generation)
{
    // A close from an earlier run is ignored; the coroutine below is started without being
    // awaited.
    if (generation != _generation)
        return;
    _closeSocket();
    _rebindAfterUnexpectedClose(generation);
}

QCoro::Task<> LocalCameraLanService::_rebindAfterUnexpectedClose(int generation)
{
    QPointer<LocalCameraLanService> self(this);
    // Waits 300 ms, then gives up if the service was destroyed, stopped, restarted or switched off
    // meanwhile.
    co_await QCoro::sleepFor(std::chrono::milliseconds(kRebindDelayMs));
    if (!self || generation != _generation || _role == LocalCameraRole::off)
        co_return;
    QString error;
    QUdpSocket* socket = _bindSocket(&error);
    if (!socket) {
        // No caller waits for this result, so a bind failure is published instead.
        _events.publish(LocalCameraTransportError{error});
        co_return;
    }
    _attachSocket(socket, generation);
    // A Main keeps its discovery timer running across the rebind; a node announces itself at once.
    if (_role == LocalCameraRole::node)
        _announceHello();
}

void LocalCameraLanService::_handleSocketEvent()
{
    QPointer<LocalCameraLanService> self(this);
    // At most four datagrams per call. self is checked each turn because publishing an event may
    // destroy the service.
    for (int read = 0; read < kDatagramsPerTurn && self && _socket && _socket->hasPendingDatagrams(); ++read) {
        const qint64 size = _socket->pendingDatagramSize();
        if (size > LanDatagram::kMaxBytes) {
            // Reading with a null buffer discards an oversized datagram without copying it.
            _socket->readDatagram(nullptr, 0);
            continue;
        }
        // pendingDatagramSize returns -1 when nothing is pending, so the size is clamped to zero.
        const QNetworkDatagram datagram = _socket->receiveDatagram(std::max<qint64>(size, 0));
        const auto message = LanDatagram::decode(datagram.data());
        if (!message)
            continue;
        try {
            _handleMessage(*message, sourceText(datagram.senderAddress()), quint16(datagram.senderPort()));
        } catch (const std::exception&) {
            // A message that cannot be read is dropped like any other malformed datagram.
        }
    }
}

void LocalCameraLanService::_handleMessage(const nlohmann::ordered_json& message, const QString& address,
                                           quint16 port)
{
    // The reader decides, from the role, node id and current time, whether to publish an event and
    // whether to reply.
    const LanReading reading = LanMessageReader::read(message, address, port, {_role, _localNodeId}, _now());
    QPointer<LocalCameraLanService> self(this);
    if (reading.event)
        _events.publish(*reading.event);
    // A subscriber to the event may destroy the service, so replies are sent only if it still
    // exists.
    if (!self)
        return;
    if (reading.shouldAnswerWithHello)
        _maybeAnswerPing(address, port);
    if (reading.shouldPingBack)
        _maybePingBack(address, port);
}

void LocalCameraLanService::_announceHello()
{
    if (!_socket || !_snapshot)
        return;
    const qint64 now = _now();
    // Hellos come from the 2000 ms timer and from updateSnapshot. A broadcast at 10000 ms blocks
    // another at 10500 (500 <= 999), but the timer's at 12000 goes out.
    if (now - _lastHelloBroadcastMs <= kHelloSpacingMs)
        return;
    _lastHelloBroadcastMs = now;
    _sendHello(LanDatagram::kBroadcastAddress, _environment.controlPort);
}

void LocalCameraLanService::_sendHello(const QString& address, quint16 port)
{
    if (!_snapshot || !_socket)
        return;
    _sendJson(LanMessages::hello(*_snapshot), address, port, false);
}

void LocalCameraLanService::_maybeAnswerPing(const QString& address, quint16 port)
{
    // A hello is larger than a ping: unspaced answers would let spoofed pings aim a flood.
    if (!LanAddresses::isReplyableSourceAddress(address)
        || !_isSpacedOut(_pingAnswerTimes, address, _now(), kPingAnswerSpacingMs))
        return;
    _sendHello(address, port);
}

void LocalCameraLanService::_maybePingBack(const QString& address, quint16 port)
{
    // Ping backs are limited to one per source address every two seconds (more than 1999 ms
    // apart).
    if (!LanAddresses::isReplyableSourceAddress(address)
        || !_isSpacedOut(_pingBackTimes, address, _now(), kPingBackSpacingMs))
        return;
    _sendJson(LanMessages::ping(_localNodeId), address, port, false);
}

bool LocalCameraLanService::_isSpacedOut(std::map<QString, qint64>& table, const QString& address, qint64 now,
                                         int spacingMs)
{
    const auto found = table.find(address);
    // A refused call leaves the stored time alone. With 999 ms spacing and an answer at 1000, a
    // call at 1999 is refused (999 <= 999) and one at 2000 is allowed.
    if (found != table.end() && now - found->second <= spacingMs)
        return false;
    // When more than 512 addresses are tracked, the table is emptied, which bounds its size at the
    // cost of forgetting every address's spacing.
    if (int(table.size()) > kSpacingTableLimit)
        table.clear();
    table[address] = now;
    return true;
}

QCoro::Task<> LocalCameraLanService::_sweepUnicastPing()
{
    if (!_socket)
        co_return;
    const QStringList ranked = _rankedLanIpv4();
    if (ranked.isEmpty())
        co_return;
    // The ping is encoded once and reused for every host in the sweep.
    co_await _sweepSend(LanDatagram::encode(LanMessages::ping(_localNodeId)), ranked);
}

QCoro::Task<> LocalCameraLanService::_sweepSend(QByteArray bytes, QStringList ranked)
{
    const QStringList targets = LanAddresses::enumerateSubnet24Peers(ranked);
    const int count = int(targets.size());
    // The counter advances only on passes with targets, so an empty pass does not shift the next
    // start.
    const int first = sweepStartIndex(_sweepCounter, count);
    if (count > 0)
        ++_sweepCounter;
    QPointer<LocalCameraLanService> self(this);
    QPointer<QUdpSocket> socket = _socket;
    int failures = 0;
    for (int index = 0; index < count; ++index) {
        // The socket's identity is rechecked before each write, because stop or a rebind during a
        // pause must end the sweep.
        if (!self || !_socket || _socket != socket)
            co_return;
        // Goes straight to _writeDatagram, so failed writes are only counted and never published.
        if (!_writeDatagram(bytes, QHostAddress(targets[(first + index) % count]), _environment.controlPort))
            ++failures;
        // After every 32 writes the sweep sleeps 8 ms, so the socket's send buffer gets time to
        // drain.
        if (index % kSweepBurst == kSweepBurst - 1)
            co_await QCoro::sleepFor(std::chrono::milliseconds(kSweepPauseMs));
    }
    // The diagnostic needs at least one full burst of targets with every write failed: 254 targets
    // with 254 failures report it, while 253 failures do not.
    if (self && count >= kSweepBurst && failures == count)
        _reportSweepWipeout(count, ranked.first());
}

void LocalCameraLanService::_reportSweepWipeout(int count, const QString& address)
{
    const qint64 now = _now();
    // Diagnostics are at least 20 seconds apart, so repeated failing sweeps every three seconds do
    // not flood the view model.
    if (now - _lastSweepDiagnosticMs <= kSweepDiagnosticSpacingMs)
        return;
    _lastSweepDiagnosticMs = now;
    _events.publish(LocalCameraSweepDiagnostic{
        QStringLiteral("LAN ping sweep could not reach any of %1 hosts on %2 — check that both devices are on the "
                       "same Wi-Fi subnet and that AP/client isolation is off.")
            .arg(count)
            .arg(address)});
}

QStringList LocalCameraLanService::_rankedLanIpv4() const
{
    const auto interfaces = _environment.interfaces();
    return interfaces ? LanAddresses::rankedLanIpv4(*interfaces) : QStringList();
}

bool LocalCameraLanService::_writeDatagram(const QByteArray& bytes, const QHostAddress& address, quint16 port)
{
    // errorOccurred may fire inside writeDatagram; the flag makes the attach lambda ignore it. The
    // caller must already hold a socket.
    _isWriting = true;
    const qint64 written = _socket->writeDatagram(bytes, address, port);
    _isWriting = false;
    // Zero written bytes counts as a failure, just like -1.
    return written > 0;
}

std::optional<QString> LocalCameraLanService::_sendJson(const nlohmann::ordered_json& message, const QString& address,
                                                        quint16 port, bool shouldReportErrors, bool* bufferFull)
{
    // A missing socket, an unspecified address or unparseable text drops the message and returns
    // nullopt, the same result as a successful send.
    if (!_socket || !_isUsableDestinationAddress(address))
        return std::nullopt;
    const QHostAddress destination(address);
    if (destination.isNull())
        return std::nullopt;
    const QByteArray bytes = LanDatagram::encode(message);
    // Checked here, not from the socket's error: Qt's socket keeps reporting the kind of its
    // first failure, so after an unreachable broadcast this would pass for a passing error.
    if (bytes.size() > LanDatagram::kMaxSendBytes) {
        // An oversized message is published and returned only on reported sends; unreported ones
        // drop it silently.
        if (!shouldReportErrors)
            return std::nullopt;
        const QString reason = QStringLiteral("Message too long to send (%1 bytes).").arg(bytes.size());
        _events.publish(LocalCameraTransportError{reason});
        return reason;
    }
    if (_writeDatagram(bytes, destination, port))
        return std::nullopt;
    const LanSocketError error{_socket->error(), _socket->errorString()};
    // Only a caller that passed bufferFull takes a temporary error as a full buffer; it gets
    // nullopt plus the flag and may retry.
    if (bufferFull && error.kind == QAbstractSocket::TemporaryError) {
        *bufferFull = true;
        return std::nullopt;
    }
    if (!shouldReportErrors || LanSocketError::isTransientRoutingError(error))
        return std::nullopt;
    _events.publish(LocalCameraTransportError{error.message});
    return error.message;
}

// Sweep pings to addresses that never answer wait in the kernel for seconds while their
// neighbours fail to resolve, and they fill the socket's send buffer meanwhile: a command or
// a pairing answer waits for room instead of failing.
QCoro::Task<std::optional<QString>> LocalCameraLanService::_sendReported(nlohmann::ordered_json message,
                                                                         QString address, quint16 port)
{
    // Attempts 0 to 99 pass the flag, with 40 ms sleeps in between, about four seconds in all.
    // Attempt 100 passes nullptr, so a buffer still full is reported like any other error. If the
    // service is destroyed while sleeping, the result is nullopt.
    QPointer<LocalCameraLanService> self(this);
    for (int attempt = 0;; ++attempt) {
        bool bufferFull = false;
        const auto error = _sendJson(message, address, port, true,
                                     attempt < kFullBufferRetries ? &bufferFull : nullptr);
        if (!bufferFull)
            co_return error;
        co_await QCoro::sleepFor(std::chrono::milliseconds(kFullBufferRetryMs));
        if (!self)
            co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> LocalCameraLanService::_sendToNode(LocalCameraNode node,
                                                                       nlohmann::ordered_json message)
{
    const auto destination = _parseDestinationAddress(QString::fromStdString(node.address));
    // An unusable address or a port outside 1 to 65535 returns nullopt without sending or
    // publishing anything.
    if (!destination || node.controlPort <= 0 || node.controlPort > 65535)
        co_return std::nullopt;
    // The parsed address is sent as its normalized text, with the surrounding whitespace gone.
    co_return co_await _sendReported(std::move(message), destination->toString(), quint16(node.controlPort));
}

std::optional<QHostAddress> LocalCameraLanService::_parseDestinationAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    const QHostAddress parsed(trimmed);
    if (trimmed.isEmpty() || parsed.isNull() || !_isUsableDestinationAddress(trimmed))
        return std::nullopt;
    return parsed;
}

bool LocalCameraLanService::_isUsableDestinationAddress(const QString& address)
{
    // Only these three spellings of the unspecified address are matched, as text.
    return address != QLatin1String("0.0.0.0") && address != QLatin1String("::") && address != QLatin1String("::0");
}

}  // namespace vlm::app
