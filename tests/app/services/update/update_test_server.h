#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>

namespace vlm::test {

// What the server answers for one path.
struct ServedRoute {
    int status = 200;
    QByteArray body;
    // Without a length the body ends when the connection closes.
    bool announcesLength = true;
    // Bytes of the body sent before the server falls silent for good; -1 sends it all.
    qint64 stallAfter = -1;
    // Accepts the request and never answers.
    bool silent = false;
    QByteArray location;

    static ServedRoute answer(int status, QByteArray body)
    {
        ServedRoute route;
        route.status = status;
        route.body = std::move(body);
        return route;
    }
    static ServedRoute silence()
    {
        ServedRoute route;
        route.silent = true;
        return route;
    }
    static ServedRoute redirect(QByteArray location)
    {
        ServedRoute route = answer(302, QByteArray());
        route.location = std::move(location);
        return route;
    }
    ServedRoute withoutLength() const
    {
        ServedRoute route = *this;
        route.announcesLength = false;
        return route;
    }
    ServedRoute stallingAfter(qint64 bytes) const
    {
        ServedRoute route = *this;
        route.stallAfter = bytes;
        return route;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 for the update service's tests, optionally over TLS
// with a given certificate; it logs every request line it reads ("GET /path").
class UpdateTestServer : public QObject {
    Q_OBJECT
public:
    struct Tls {
        QSslCertificate certificate;
        QSslKey key;
    };

    explicit UpdateTestServer(std::optional<Tls> tls = std::nullopt);
    ~UpdateTestServer() override;

    quint16 port() const { return _server->serverPort(); }
    // "http(s)://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path) const;
    void serve(const QString& path, ServedRoute route);
    const QStringList& requests() const { return _requests; }

private:
    void _accept();
    void _read(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const QString& path);

    bool _isTls = false;
    std::unique_ptr<QTcpServer> _server;
    QMap<QString, ServedRoute> _routes;
    QStringList _requests;
    QMap<QTcpSocket*, QByteArray> _pending;
    QSet<QTcpSocket*> _answered;
    QList<QPointer<QTcpSocket>> _sockets;
};

// A certificate for 127.0.0.1 signed by itself, made with openssl for one test run.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey key;
    QString error;
};
SelfSignedCertificate makeSelfSignedCertificate(const QString& folder);

}  // namespace vlm::test
