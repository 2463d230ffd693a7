#pragma once

#include <QAbstractSocket>
#include <QString>

namespace vlm::app {

// A socket failure as Qt reports it: Qt on Linux gives neither the errno nor the system's
// message, only its own error kind and text.
struct LanSocketError {
    QAbstractSocket::SocketError kind = QAbstractSocket::UnknownSocketError;
    QString message;

    // Routing trouble that passes by itself (no route yet, interface down, full buffers,
    // a firewall refusing one datagram): ignored rather than reported as a broken transport.
    static bool isTransientRoutingError(const LanSocketError& error);
};

}  // namespace vlm::app
