/*
 * Runs one GET as a coroutine: get checks the address, starts the reply, wires its signals and
 * suspends until ended fires, then returns the outcome filled in along the way. _stop records the
 * first ending that cuts the transfer short and _end tears the reply down, each only once, guarded
 * by _stopped and _ended. One single-shot timer, re-armed at every sign of progress, measures the
 * server's silence, and pauseBody and resumeBody hold chunks back, deferring even the reply's
 * finish.
 */
#include "services/update/update_http_request.h"

#include "services/update/update_transport_rule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <qcoro/qcorosignal.h>

namespace vlm::app {

UpdateHttpRequest::UpdateHttpRequest(QNetworkAccessManager& network, int timeoutMs,
                                     QList<QSslCertificate> caCertificates, qint64 readBufferBytes)
    : _network(network)
    , _timeoutMs(timeoutMs)
    , _caCertificates(std::move(caCertificates))
    , _readBufferBytes(readBufferBytes)
{
    // Restarted on each event, so it times the gap since the last progress rather than the whole
    // transfer.
    _silence.setSingleShot(true);
    // A coarse timer may fire 5 % early: 1.5 s off a 30 s limit.
    _silence.setTimerType(Qt::PreciseTimer);
    connect(&_silence, &QTimer::timeout, this, &UpdateHttpRequest::_onSilence);
}

UpdateHttpRequest::~UpdateHttpRequest()
{
    // The request goes before it ended: cutting the connections first keeps the abort's signals
    // away from this half-destroyed object.
    if (_reply) {
        disconnect(_reply, nullptr, this, nullptr);
        _reply->abort();
        _reply->deleteLater();
    }
}

QCoro::Task<UpdateHttpOutcome> UpdateHttpRequest::get(const QUrl& url, const HeadHandler& onHead,
                                                      const ChunkHandler& onChunk)
{
    // Kept as pointers, so the caller's handlers must outlive the awaited task.
    _onHead = &onHead;
    _onChunk = &onChunk;
    if (const std::optional<QString> refusal = updateTransportRefusal(url)) {
        _outcome.ending = UpdateHttpOutcome::Ending::refused;
        _outcome.error = *refusal;
        co_return _outcome;
    }

    QNetworkRequest request(url);
    // Each hop is judged by the transport rule before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (!_caCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(_caCertificates);
        request.setSslConfiguration(tls);
    }
    _reply = _network.get(request);
    // QNetworkReply stops reading from the socket once this many bytes wait unread, which is what
    // lets a pause hold the server back.
    _reply->setReadBufferSize(_readBufferBytes);
    connect(_reply, &QNetworkReply::redirected, this, &UpdateHttpRequest::_onRedirected);
    connect(_reply, &QNetworkReply::metaDataChanged, this, &UpdateHttpRequest::_onMetaData);
    connect(_reply, &QNetworkReply::readyRead, this, &UpdateHttpRequest::_onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &UpdateHttpRequest::_onFinished);
    _silence.start(_timeoutMs);
    // qCoro waits for the next emission, so the wait is skipped when the request has already
    // ended.
    if (!_ended)
        co_await qCoro(this, &UpdateHttpRequest::ended);
    co_return _outcome;
}

void UpdateHttpRequest::_onRedirected(const QUrl& target)
{
    if (_stopped)
        return;
    if (const std::optional<QString> refusal = updateTransportRefusal(target)) {
        _stop(UpdateHttpOutcome::Ending::failedBeforeHead, QStringLiteral("redirect refused: ") + *refusal);
        return;
    }
    // Each allowed hop gets a fresh time limit; emitting redirectAllowed is what lets the
    // user-verified policy follow it.
    _silence.start(_timeoutMs);
    emit _reply->redirectAllowed();
}

void UpdateHttpRequest::_onMetaData()
{
    if (_stopped || _headSeen || !_reply)
        return;
    const QVariant statusAttribute = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return;
    const int status = statusAttribute.toInt();
    // A redirect's head: _onRedirected decides about the hop.
    if (status >= 300 && status < 400 && _reply->hasRawHeader("Location"))
        return;
    _headSeen = true;
    _silence.start(_timeoutMs);
    _outcome.status = status;
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        _outcome.contentLength = length.toLongLong();
    // A status outside 2xx stops the request before the head handler runs, with an empty error;
    // the status itself tells why.
    if (status < 200 || status > 299) {
        _stop(UpdateHttpOutcome::Ending::httpStatus, QString());
        return;
    }
    if (*_onHead) {
        if (const std::optional<QString> reason = (*_onHead)(_outcome))
            _stop(UpdateHttpOutcome::Ending::stoppedAtHead, *reason);
    }
}

void UpdateHttpRequest::_onReadyRead()
{
    // Judging the head first guarantees that the head handler ran before any chunk is passed on.
    _onMetaData();
    if (_stopped || !_headSeen || _paused)
        return;
    _silence.start(_timeoutMs);
    const QByteArray chunk = _reply->readAll();
    if (chunk.isEmpty() || !*_onChunk)
        return;
    if (const std::optional<QString> reason = (*_onChunk)(chunk))
        _stop(UpdateHttpOutcome::Ending::failedInBody, *reason);
}

void UpdateHttpRequest::_onFinished()
{
    if (_ended)
        return;
    if (!_stopped) {
        if (_reply->error() == QNetworkReply::NoError) {
            // Ending now would leave unread chunks in the reply; _continue replays this finish
            // after resumeBody.
            if (_paused) {
                _finishWaits = true;
                return;
            }
            _onReadyRead();
            if (!_stopped && !_headSeen)
                _stop(UpdateHttpOutcome::Ending::failedBeforeHead, QStringLiteral("the server sent no answer"));
            if (!_stopped)
                _outcome.ending = UpdateHttpOutcome::Ending::completed;
        } else {
            // An HTTP error status arrives as a reply error too; the head tells it apart.
            _onMetaData();
            // _onMetaData may already have stopped with httpStatus; otherwise the error counts
            // against the body once a head was seen.
            if (!_stopped) {
                _outcome.ending = _headSeen ? UpdateHttpOutcome::Ending::failedInBody
                                            : UpdateHttpOutcome::Ending::failedBeforeHead;
                _outcome.error = _reply->errorString();
            }
        }
    }
    _end();
}

void UpdateHttpRequest::_onSilence()
{
    // For example, a 30000 ms limit reads "30 s" and a 1500 ms limit reads "1.5 s".
    _stop(_headSeen ? UpdateHttpOutcome::Ending::failedInBody : UpdateHttpOutcome::Ending::failedBeforeHead,
          QStringLiteral("the server sent nothing for %1 s").arg(QString::number(_timeoutMs / 1000.0)));
}

void UpdateHttpRequest::pauseBody()
{
    _paused = true;
    _silence.stop();
}

void UpdateHttpRequest::resumeBody()
{
    if (!_paused)
        return;
    _paused = false;
    if (_stopped || _ended)
        return;
    _silence.start(_timeoutMs);
    // Queued: the caller may be inside a handler of this request.
    QMetaObject::invokeMethod(this, &UpdateHttpRequest::_continue, Qt::QueuedConnection);
}

void UpdateHttpRequest::_continue()
{
    // pauseBody may have run again between queuing and this call, or the request may have ended
    // meanwhile.
    if (_paused || _ended)
        return;
    if (_finishWaits)
        _onFinished();
    else if (_reply && _reply->bytesAvailable() > 0)
        _onReadyRead();
}

void UpdateHttpRequest::_stop(UpdateHttpOutcome::Ending ending, const QString& reason)
{
    if (_stopped || _ended)
        return;
    // Set before the abort, so a finished signal the abort triggers finds _stopped and keeps this
    // ending and reason.
    _stopped = true;
    _outcome.ending = ending;
    _outcome.error = reason;
    _silence.stop();
    if (_reply)
        _reply->abort();
    _end();
}

void UpdateHttpRequest::_end()
{
    if (_ended)
        return;
    _ended = true;
    _silence.stop();
    if (_reply) {
        // Disconnected first so the reply's later signals never reach this object; deleteLater
        // because this may run inside one of them.
        disconnect(_reply, nullptr, this, nullptr);
        _reply->deleteLater();
        _reply = nullptr;
    }
    // Queued: the awaiting coroutine may finish and destroy this request, which must not
    // happen inside the reply's own signal.
    QMetaObject::invokeMethod(this, &UpdateHttpRequest::ended, Qt::QueuedConnection);
}

}  // namespace vlm::app
