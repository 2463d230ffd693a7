#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vlm::app {

// How a GET of the update service ended.
struct UpdateHttpOutcome {
    enum class Ending {
        completed,
        // The address broke the transport rule: nothing was sent.
        refused,
        // No usable head: a network or TLS error, a refused redirect, the time limit.
        failedBeforeHead,
        // The head handler stopped the transfer.
        stoppedAtHead,
        // The final status was outside 200..299.
        httpStatus,
        // An error, the time limit or the chunk handler ended the body early.
        failedInBody,
    };

    Ending ending = Ending::completed;
    int status = 0;
    // The announced length, when the server gave one.
    std::optional<qint64> contentLength;
    QString error;
};

// One GET under the update transport rule: every address and redirect hop passes
// updateTransportRefusal, TLS errors end it, and the head and each gap in the body must come
// within the time limit. The body is handed over chunk by chunk as it arrives; at most
// readBufferBytes of it wait unread, so a receiver that pauses holds the server back instead
// of piling the body up in memory.
class UpdateHttpRequest : public QObject {
    Q_OBJECT
public:
    // Returning a reason stops the transfer with it.
    using HeadHandler = std::function<std::optional<QString>(const UpdateHttpOutcome& head)>;
    using ChunkHandler = std::function<std::optional<QString>(const QByteArray& chunk)>;

    UpdateHttpRequest(QNetworkAccessManager& network, int timeoutMs, QList<QSslCertificate> caCertificates,
                      qint64 readBufferBytes);
    ~UpdateHttpRequest() override;

    // The handlers are held by reference until the request ends.
    QCoro::Task<UpdateHttpOutcome> get(const QUrl& url, const HeadHandler& onHead, const ChunkHandler& onChunk);

    // No chunk is handed over until resumeBody; the time limit does not run meanwhile, as the
    // wait is ours, not the server's.
    void pauseBody();
    void resumeBody();

signals:
    void ended();

private:
    void _onRedirected(const QUrl& target);
    void _onMetaData();
    void _onReadyRead();
    void _onFinished();
    void _onSilence();
    void _continue();
    void _stop(UpdateHttpOutcome::Ending ending, const QString& reason);
    void _end();

    QNetworkAccessManager& _network;
    int _timeoutMs;
    QList<QSslCertificate> _caCertificates;
    qint64 _readBufferBytes;
    const HeadHandler* _onHead = nullptr;
    const ChunkHandler* _onChunk = nullptr;
    QPointer<QNetworkReply> _reply;
    QTimer _silence;
    UpdateHttpOutcome _outcome;
    bool _headSeen = false;
    bool _stopped = false;
    bool _ended = false;
    bool _paused = false;
    // The reply finished while paused: its last chunks wait for resumeBody.
    bool _finishWaits = false;
};

}  // namespace vlm::app
